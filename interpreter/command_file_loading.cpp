// Loading the command file into the line table, byte by byte as the PC's
// loader reads it: up to 128 bytes at a time, cut at a CR or a ^Z.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "interpreter/command_file.h"

namespace quoral {

namespace {

constexpr size_t kReadSize = 128;  // the most that one line of the table holds
constexpr char kCr = 13;
constexpr char kCtrlZ = 26;  // the PC's end-of-text mark

// Whether another byte follows the current position; the position stays.
// A ^Z counts as a byte like any other.
bool more_bytes(int file) {
  char byte;
  if (read(file, &byte, 1) != 1) return false;
  lseek(file, -1, SEEK_CUR);
  return true;
}

struct LineRead {
  std::string text;       // the table entry
  int32_t line_ends = 0;  // LF bytes passed over with it, the entry's own included
};

// Whether the byte at the current position is an LF; the position stays.
bool lf_follows(int file) {
  char byte;
  if (read(file, &byte, 1) != 1) return false;
  lseek(file, -1, SEEK_CUR);
  return byte == '\n';
}

// The next line: the bytes before the first CR, or else before the first
// ^Z, of the next 128, the byte after the cut skipped; or all of them.
// None when the read fails. The skipped byte may lie past the bytes read;
// it is looked at only when the line ends are wanted.
std::optional<LineRead> read_line(int file, bool count_line_ends) {
  char buffer[kReadSize];
  ssize_t count = read(file, buffer, kReadSize);
  if (count < 0) return std::nullopt;
  std::string_view bytes(buffer, static_cast<size_t>(count));
  size_t cut = bytes.find(kCr);  // over all the bytes read before the ^Z is looked for
  if (cut == std::string_view::npos) cut = bytes.find(kCtrlZ);
  LineRead line;
  const std::string_view passed = bytes.substr(0, cut == std::string_view::npos ? cut : cut + 2);
  line.line_ends = static_cast<int32_t>(std::count(passed.begin(), passed.end(), '\n'));
  if (cut == std::string_view::npos) {
    line.text = std::string(bytes);
    return line;
  }
  if (count_line_ends && cut + 2 > bytes.size() && lf_follows(file)) ++line.line_ends;
  lseek(file, static_cast<off_t>(cut + 2) - count, SEEK_CUR);  // past the cut and one more byte
  line.text = std::string(bytes.substr(0, cut));
  return line;
}

}  // namespace

void open_command_file(State& s, const std::string& found) {
  if (has_wildcards(s.command_file_name)) return;  // such a name is never a file's on the PC
  s.command_file = open(found.c_str(), O_RDONLY | O_CLOEXEC);
}

void load_command_file(State& s, std::vector<int32_t>* file_lines) {
  s.line_count = 0;
  if (file_lines != nullptr) file_lines->assign(1, 0);
  if (s.command_file < 0) return;  // found but not opened: an empty table
  int32_t file_line = 1;           // the line of the file that the next entry begins on
  while (more_bytes(s.command_file)) {
    std::optional<LineRead> line = read_line(s.command_file, file_lines != nullptr);
    if (!line) break;  // a read failure ends the loading; what was read stays
    s.line_table.push_back(std::move(line->text));
    ++s.line_count;
    if (file_lines != nullptr) file_lines->push_back(file_line);
    file_line += line->line_ends;
  }
}

CommandFileHolder::~CommandFileHolder() {
  if (s_.command_file >= 0) close(s_.command_file);
}

}  // namespace quoral

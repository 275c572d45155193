// Loading the command file into the line table, byte by byte as the PC's
// loader reads it: up to 128 bytes at a time, cut at a CR or a ^Z.
#include <fcntl.h>
#include <unistd.h>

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

// The next line: the bytes before the first CR, or else before the first
// ^Z, of the next 128, the byte after the cut skipped; or all of them.
// None when the read fails.
std::optional<std::string> read_line(int file) {
  char buffer[kReadSize];
  ssize_t count = read(file, buffer, kReadSize);
  if (count < 0) return std::nullopt;
  std::string_view bytes(buffer, static_cast<size_t>(count));
  size_t cut = bytes.find(kCr);  // over all the bytes read before the ^Z is looked for
  if (cut == std::string_view::npos) cut = bytes.find(kCtrlZ);
  if (cut == std::string_view::npos) return std::string(bytes);
  lseek(file, static_cast<off_t>(cut + 2) - count, SEEK_CUR);  // past the cut and one more byte
  return std::string(bytes.substr(0, cut));
}

}  // namespace

void open_command_file(State& s, const std::string& found) {
  if (has_wildcards(s.command_file_name)) return;  // such a name is never a file's on the PC
  s.command_file = open(found.c_str(), O_RDONLY | O_CLOEXEC);
}

void load_command_file(State& s) {
  s.line_count = 0;
  if (s.command_file < 0) return;  // found but not opened: an empty table
  while (more_bytes(s.command_file)) {
    std::optional<std::string> line = read_line(s.command_file);
    if (!line) break;  // a read failure ends the loading; what was read stays
    s.line_table.push_back(std::move(*line));
    ++s.line_count;
  }
}

}  // namespace quoral

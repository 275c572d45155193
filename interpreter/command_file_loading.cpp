// Loading the command file into the line table, cut as the PC's loader
// cuts it: up to 128 bytes at a time, cut at a CR or a ^Z.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "interpreter/command_file.h"

namespace quoral {

namespace {

constexpr size_t kReadSize = 128;  // the most that one line of the table holds
constexpr char kCr = 13;
constexpr char kCtrlZ = 26;           // the PC's end-of-text mark
constexpr size_t kChunk = 64 * 1024;  // a read's size where the file's size is unknown

// Reads into the table's buffer after what it holds; false at the end of
// the file or a read failure, which ends the file with what was read.
bool read_more(int file, LineTable& into) {
  for (;;) {
    const ssize_t count = read(file, into.free_space(), into.free_bytes());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    into.add_bytes(static_cast<size_t>(count));
    return true;
  }
}

// The bytes from the file's position on, as the table's buffer. A regular
// file is read up to the size it had when it was opened, never more: one
// that grows meanwhile (a program still writing it) is taken as it stood.
// Anything else (a pipe) is read to its end. The cuts below are made in
// memory, where the PC's loader made them with reads and seeks.
void read_rest(int file, int64_t size_at_open, LineTable& table) {
  const off_t at = size_at_open >= 0 ? lseek(file, 0, SEEK_CUR) : -1;
  if (at >= 0) {
    table.start_buffer(size_at_open > at ? static_cast<size_t>(size_at_open - at) : 0);
    while (table.free_bytes() > 0 && read_more(file, table)) {
    }
    return;
  }
  std::string bytes;
  auto chunk = std::make_unique_for_overwrite<char[]>(kChunk);
  for (ssize_t count; (count = read(file, chunk.get(), kChunk)) != 0;) {
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) break;
    bytes.append(chunk.get(), static_cast<size_t>(count));
  }
  table.start_buffer(bytes.size());
  std::memcpy(table.free_space(), bytes.data(), bytes.size());
  table.add_bytes(bytes.size());
}

struct LineRead {
  size_t offset = 0;                  // where the table entry is in the file
  size_t length = 0;                  // and its bytes
  int32_t line_ends = 0;              // LF bytes passed over with it, the entry's own included
  EntryEnd end = EntryEnd::kLineEnd;  // how the cut came
};

EntryEnd end_of(std::string_view file, size_t cut_at, bool cut_at_cr, bool cut) {
  if (!cut) return cut_at < file.size() ? EntryEnd::kNoCr : EntryEnd::kLineEnd;
  const size_t skipped = cut_at + 1;
  if (cut_at_cr && skipped < file.size() && file[skipped] != '\n') return EntryEnd::kCrAlone;
  return EntryEnd::kLineEnd;
}

// The line at `at`: the bytes before the first CR, or else before the
// first ^Z, of the next 128, the byte after the cut skipped; or all of
// them. Moves `at` past what the line used; the skipped byte may lie past
// the 128. The LF bytes passed are counted only for the origins, as the
// count costs a look at every byte.
LineRead next_line(std::string_view file, size_t& at, bool count_lines) {
  const std::string_view bytes = file.substr(at, kReadSize);
  size_t cut = bytes.find(kCr);  // over all the bytes read before the ^Z is looked for
  const bool at_cr = cut != std::string_view::npos;
  if (!at_cr) cut = bytes.find(kCtrlZ);
  const bool was_cut = cut != std::string_view::npos;
  const size_t used = was_cut ? cut + 2 : bytes.size();
  const std::string_view passed = file.substr(at, used);
  const EntryEnd end = end_of(file, at + (was_cut ? cut : used), at_cr, was_cut);
  const size_t offset = at;
  at += used;  // past the cut and one more byte
  const int32_t line_ends =
      count_lines ? static_cast<int32_t>(std::count(passed.begin(), passed.end(), '\n')) : 0;
  return LineRead{offset, std::min(cut, bytes.size()), line_ends, end};
}

}  // namespace

void open_command_file(State& s, const std::string& found) {
  if (has_wildcards(s.command_file_name)) return;  // such a name is never a file's on the PC
  s.command_file = open(found.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (s.command_file >= 0 && fstat(s.command_file, &info) == 0 && S_ISREG(info.st_mode))
    s.command_file_size = info.st_size;
}

void load_command_file(State& s, EntryOrigins* origins) {
  s.line_count = 0;
  if (origins != nullptr) *origins = EntryOrigins{{0}, {EntryEnd::kLineEnd}};
  if (s.command_file < 0) return;  // found but not opened: an empty table
  const off_t start = lseek(s.command_file, 0, SEEK_CUR);
  read_rest(s.command_file, s.command_file_size, s.line_table);
  s.line_table.add_piece(0, 0);  // entry 0, never loaded
  const std::string_view file = s.line_table.bytes();
  int32_t file_line = 1;  // the line of the file that the next entry begins on
  size_t at = 0;
  while (at < file.size()) {  // another byte follows; a ^Z counts as one like any other
    const LineRead line = next_line(file, at, origins != nullptr);
    s.line_table.add_piece(line.offset, line.length);
    ++s.line_count;
    if (origins != nullptr) {
      origins->file_lines.push_back(file_line);
      origins->ends.push_back(line.end);
    }
    file_line += line.line_ends;
  }
  // The file stays open where the loader's last step left it.
  if (start >= 0) lseek(s.command_file, start + static_cast<off_t>(at), SEEK_SET);
}

CommandFileHolder::~CommandFileHolder() {
  if (s_.command_file >= 0) close(s_.command_file);
}

}  // namespace quoral

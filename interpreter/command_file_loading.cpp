#include "interpreter/command_file_loading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "interpreter/command_file_cutting.h"
#include "interpreter/command_file_search.h"
#include "interpreter/command_file_text.h"

namespace quoral {

namespace {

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
// Anything else (a pipe) is read to its end. The cuts are made in memory
// afterwards, where the PC's loader made them with reads and seeks.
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

// A regular file's size; -1 for anything else.
int64_t size_of(int file) {
  struct stat info {};
  if (file < 0 || fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return info.st_size;
}

}  // namespace

void open_command_file(State& s, const std::string& name, const std::string& found) {
  if (has_wildcards(name)) return;  // such a name is never a file's on the PC
  s.command_file = open(found.c_str(), O_RDONLY | O_CLOEXEC);
  s.command_file_size = size_of(s.command_file);
}

void load_command_file(State& s) {
  s.line_table = LineTable{};
  if (s.command_file < 0) return;  // found but not opened: an empty table
  const off_t start = lseek(s.command_file, 0, SEEK_CUR);
  LineTable bytes;
  read_rest(s.command_file, s.command_file_size, bytes);
  const size_t read_size = bytes.bytes().size();
  const bool utf8 = read_command_file_text(bytes, s.con.code_page());
  s.con.set_linux_text_utf8(utf8);  // what leaves for Linux, as the file was written
  CutFile cut = cut_into_entries(std::move(bytes), false);
  s.line_table = std::move(cut.table);
  // The file stays open where the loader's last step left it: for a file
  // converted from UTF-8, at its end.
  const size_t used = utf8 ? read_size : cut.used;
  if (start >= 0) lseek(s.command_file, start + static_cast<off_t>(used), SEEK_SET);
}

std::optional<std::string> read_command_file(const std::string& path) {
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return std::nullopt;
  LineTable bytes;
  read_rest(file, size_of(file), bytes);
  close(file);
  return std::string(bytes.bytes());
}

CommandFileHolder::~CommandFileHolder() {
  if (s_.command_file >= 0) close(s_.command_file);
}

}  // namespace quoral

#include "interpreter/command_file_loading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "interpreter/command_file_cutting.h"
#include "interpreter/command_file_search.h"
#include "interpreter/command_file_text.h"
#include "interpreter/file_reader.h"

namespace quoral {

namespace {

constexpr size_t kChunk = 64 * 1024;  // a read's size where the file's size is unknown

// A regular file is read up to the size it had when it was opened, never
// more: one that grows meanwhile (a program still writing it) is taken as it
// stood. Anything else (a pipe) is read to its end. The cuts are made in
// memory, where the PC's loader made them with reads and seeks.

// The bytes left to read from a regular file's position, as it stood when
// opened; none for anything else.
std::optional<size_t> size_left(int file, int64_t size_at_open) {
  const off_t at = size_at_open >= 0 ? lseek(file, 0, SEEK_CUR) : -1;
  if (at < 0) return std::nullopt;
  return size_at_open > at ? static_cast<size_t>(size_at_open - at) : 0;
}

// Fills the table's buffer from the file, or as much of it as the file
// gives (a read that fails ends it there), telling on_chunk how many bytes
// each chunk brought, in their order.
template <typename OnChunk>
void read_chunks(int file, LineTable& table, OnChunk on_chunk) {
  FileReader reader(file, table.free_space(), table.free_bytes());
  for (size_t have = 0, in; (in = reader.after(have)) != have; have = in) {
    table.add_bytes(in - have);
    on_chunk(in - have);
  }
}

// The rest of a file that is not regular, as the table's buffer.
void read_stream(int file, LineTable& table) {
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

// The rest of the file, read as a command file: its bytes in the code page,
// converted from UTF-8 where they were that.
struct ReadFile {
  LineTable bytes;
  bool utf8 = false;
  size_t read = 0;  // the bytes read from the file
  // The cut made while a regular file was read, where it held (ASCII alone
  // whose first chunk showed the line end; see CutWhileReading).
  std::optional<CutFile> cut;
};

// A regular file is worked on as it comes: cut while its chunks show ASCII
// alone, and from the first byte outside it, converted from UTF-8 as they
// come, which goes on while the file is UTF-8 so far.
ReadFile read_file(int file, int64_t size_at_open, const console::CodePage& page) {
  ReadFile read;
  const std::optional<size_t> size = size_left(file, size_at_open);
  if (!size) {
    read_stream(file, read.bytes);
    read.read = read.bytes.bytes().size();
    read.utf8 = read_command_file_text(read.bytes, page);
    return read;
  }
  LineTable& bytes = read.bytes;
  bytes.start_buffer(*size);
  CutWhileReading cut(bytes);
  TextWhileReading text(page);
  read_chunks(file, bytes, [&](size_t count) {
    cut.add(count);
    if (!cut.holds()) text.add(bytes);
  });
  read.read = bytes.bytes().size();
  const size_t used = cut.finish();
  if (cut.holds()) {
    read.cut = CutFile{std::move(bytes), {}, used};
    return read;
  }
  bytes.drop_entries();
  read.utf8 = text.finish(bytes);
  return read;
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
  ReadFile read = read_file(s.command_file, s.command_file_size, s.con.code_page());
  s.con.set_linux_text_utf8(read.utf8);  // what leaves for Linux, as the file was written
  CutFile cut = read.cut ? std::move(*read.cut) : cut_into_entries(std::move(read.bytes), false);
  s.line_table = std::move(cut.table);
  // The file stays open where the loader's last step left it: for a file
  // converted from UTF-8, at its end.
  const size_t used = read.utf8 ? read.read : cut.used;
  if (start >= 0) lseek(s.command_file, start + static_cast<off_t>(used), SEEK_SET);
}

std::optional<std::string> read_command_file(const std::string& path) {
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return std::nullopt;
  LineTable bytes;
  if (const std::optional<size_t> size = size_left(file, size_of(file))) {
    bytes.start_buffer(*size);
    read_chunks(file, bytes, [](size_t) {});
  } else {
    read_stream(file, bytes);
  }
  close(file);
  return std::string(bytes.bytes());
}

CommandFileHolder::~CommandFileHolder() {
  if (s_.command_file >= 0) close(s_.command_file);
}

}  // namespace quoral

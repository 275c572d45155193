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

// The rest of the file as the table's buffer; for a regular file, cut while
// it is read where that cut holds (see CutWhileReading). None where it
// does not: the bytes are left in `bytes`, for the cut to be made again.
std::optional<CutFile> read_and_cut(int file, int64_t size_at_open, LineTable& bytes) {
  const std::optional<size_t> size = size_left(file, size_at_open);
  if (!size) {
    read_stream(file, bytes);
    return std::nullopt;
  }
  bytes.start_buffer(*size);
  CutWhileReading cut(bytes);
  read_chunks(file, bytes, [&cut](size_t count) { cut.add(count); });
  const size_t used = cut.finish();
  if (cut.holds()) return CutFile{std::move(bytes), {}, used};
  bytes.drop_entries();
  return std::nullopt;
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
  std::optional<CutFile> cut = read_and_cut(s.command_file, s.command_file_size, bytes);
  const size_t read_size = cut ? 0 : bytes.bytes().size();
  // A file cut while it was read is ASCII alone: bytes as they are.
  const bool utf8 = !cut && read_command_file_text(bytes, s.con.code_page());
  s.con.set_linux_text_utf8(utf8);  // what leaves for Linux, as the file was written
  if (!cut) cut = cut_into_entries(std::move(bytes), false);
  s.line_table = std::move(cut->table);
  // The file stays open where the loader's last step left it: for a file
  // converted from UTF-8, at its end.
  const size_t used = utf8 ? read_size : cut->used;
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

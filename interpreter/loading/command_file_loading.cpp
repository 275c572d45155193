#include "interpreter/loading/command_file_loading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "interpreter/loading/command_file_cutting.h"
#include "interpreter/loading/command_file_search.h"
#include "interpreter/loading/command_file_text.h"

namespace quoral {

namespace {

constexpr size_t kChunk = 256 << 10;  // a read's size: it stays in the cache to be surveyed

// A regular file is read up to the size it had when it was opened, never
// more: one that grows meanwhile (a program still writing it) is taken as it
// stood. Anything else (a pipe) is read to its end. The cuts are made in
// memory, where the PC's loader made them with reads and seeks.

// The bytes left to read from a regular file's position, as it stood when
// opened; none for anything else, and for a regular file whose size reads
// 0: the kernel's files (under /proc) say so and hold bytes all the same.
std::optional<size_t> size_left(int file, int64_t size_at_open) {
  const off_t at = size_at_open > 0 ? lseek(file, 0, SEEK_CUR) : -1;
  if (at < 0) return std::nullopt;
  return size_at_open > at ? static_cast<size_t>(size_at_open - at) : 0;
}

// The rest of the file, up to `most` bytes where that is known; a read that
// fails ends the bytes where it stands. Each chunk is surveyed as it comes.
ByteBuffer read_rest(int file, std::optional<size_t> most, ByteSurvey& survey) {
  ByteBuffer bytes;
  if (most) bytes.room_for(*most);  // the whole file at once, at its exact size
  for (;;) {
    const size_t want = most ? std::min(kChunk, *most - bytes.size()) : kChunk;
    if (want == 0) break;
    const ssize_t count = read(file, bytes.room_for(want), want);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    survey.add(std::string_view(bytes.data() + bytes.size(), static_cast<size_t>(count)));
    bytes.add(static_cast<size_t>(count));
  }
  return bytes;
}

// A regular file's size; -1 for anything else.
int64_t size_of(int file) {
  struct stat info {};
  if (file < 0 || fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return info.st_size;
}

}  // namespace

OpenFile open_command_file(const std::string& name, const std::string& found) {
  if (has_wildcards(name)) return {};  // such a name is never a file's on the PC
  const int descriptor = open(found.c_str(), O_RDONLY | O_CLOEXEC);
  return {descriptor, size_of(descriptor)};
}

LoadedFile load_command_file(const OpenFile& file, const code_pages::CodePage& page) {
  if (file.descriptor < 0) return {};  // found but not opened: an empty table
  const off_t start = lseek(file.descriptor, 0, SEEK_CUR);
  ByteSurvey survey;
  ByteBuffer bytes = read_rest(file.descriptor, size_left(file.descriptor, file.size), survey);
  const size_t read = bytes.size();
  // ASCII alone is never UTF-8 to convert.
  code_pages::WrittenCharacters written;
  const bool utf8 = survey.high && read_command_file_text(bytes, page, &written);
  // The survey read the file's own line ends, which a conversion keeps in
  // their order: the characters it made of the rest end no line.
  CutFile cut = cut_into_entries(LineTable(std::move(bytes)), false, survey, written);
  // The file stays open where the loader's last step left it: for a file
  // converted from UTF-8, at its end.
  const size_t used = utf8 ? read : cut.used;
  if (start >= 0) lseek(file.descriptor, start + static_cast<off_t>(used), SEEK_SET);
  return {std::move(cut.table), utf8, std::move(written)};
}

std::optional<ByteBuffer> read_command_file_bytes(const std::string& path) {
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return std::nullopt;
  ByteSurvey survey;
  ByteBuffer bytes = read_rest(file, size_left(file, size_of(file)), survey);
  close(file);
  return bytes;
}

std::optional<std::string> read_command_file(const std::string& path) {
  const std::optional<ByteBuffer> bytes = read_command_file_bytes(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->view());
}

}  // namespace quoral

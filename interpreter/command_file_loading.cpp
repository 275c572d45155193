#include "interpreter/command_file_loading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "interpreter/command_file_cutting.h"
#include "interpreter/command_file_search.h"

namespace quoral {

namespace {

constexpr size_t kChunk = 4096;  // a read's least size

// Every byte from the file's position on; a read failure ends it with what
// was read. Read in as few reads as the file's size allows: the cuts are
// made in memory afterwards.
std::string read_rest(int file) {
  struct stat info {};
  const size_t size =
      fstat(file, &info) == 0 && info.st_size > 0 ? static_cast<size_t>(info.st_size) : kChunk;
  std::string bytes;
  bytes.reserve(size + kChunk);
  for (;;) {
    const size_t had = bytes.size();
    bytes.resize(had + std::max(size + 1 - std::min(size, had), kChunk));
    const ssize_t count = read(file, bytes.data() + had, bytes.size() - had);
    if (count < 0 && errno == EINTR) {
      bytes.resize(had);
      continue;
    }
    bytes.resize(had + static_cast<size_t>(std::max<ssize_t>(count, 0)));
    if (count <= 0) return bytes;
  }
}

}  // namespace

void open_command_file(State& s, const std::string& name, const std::string& found) {
  if (has_wildcards(name)) return;  // such a name is never a file's on the PC
  s.command_file = open(found.c_str(), O_RDONLY | O_CLOEXEC);
}

void load_command_file(State& s) {
  s.line_table = LineTable{};
  if (s.command_file < 0) return;  // found but not opened: an empty table
  const off_t start = lseek(s.command_file, 0, SEEK_CUR);
  CutFile cut = cut_into_entries(read_rest(s.command_file));
  s.line_table = std::move(cut.table);
  // The file stays open where the loader's last step left it.
  if (start >= 0) lseek(s.command_file, start + static_cast<off_t>(cut.used), SEEK_SET);
}

std::optional<std::string> read_command_file(const std::string& path) {
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return std::nullopt;
  std::string bytes = read_rest(file);
  close(file);
  return bytes;
}

CommandFileHolder::~CommandFileHolder() {
  if (s_.command_file >= 0) close(s_.command_file);
}

}  // namespace quoral

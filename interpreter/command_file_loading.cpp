#include "interpreter/command_file_loading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "interpreter/command_file_search.h"

namespace quoral {

namespace {

constexpr size_t kReadSize = 128;  // the most that one line of the table holds
constexpr char kCr = 13;
constexpr char kCtrlZ = 26;      // the PC's end-of-text mark
constexpr size_t kChunk = 4096;  // a read's least size

// Every byte from the file's position on; a read failure ends it with what
// was read. Read in as few reads as the file's size allows: the cuts below
// are made in memory, where the PC's loader made them with reads and seeks.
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

struct LineRead {
  std::string text;                   // the table entry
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
// the 128.
LineRead next_line(std::string_view file, size_t& at) {
  const std::string_view bytes = file.substr(at, kReadSize);
  size_t cut = bytes.find(kCr);  // over all the bytes read before the ^Z is looked for
  const bool at_cr = cut != std::string_view::npos;
  if (!at_cr) cut = bytes.find(kCtrlZ);
  const bool was_cut = cut != std::string_view::npos;
  const size_t used = was_cut ? cut + 2 : bytes.size();
  const std::string_view passed = file.substr(at, used);
  const EntryEnd end = end_of(file, at + (was_cut ? cut : used), at_cr, was_cut);
  at += used;  // past the cut and one more byte
  return LineRead{std::string(bytes.substr(0, std::min(cut, bytes.size()))),
                  static_cast<int32_t>(std::count(passed.begin(), passed.end(), '\n')), end};
}

}  // namespace

CutFile cut_into_entries(std::string_view bytes) {
  CutFile cut;
  int32_t file_line = 1;  // the line of the file that the next entry begins on
  size_t& at = cut.used;
  while (at < bytes.size()) {  // another byte follows; a ^Z counts as one like any other
    LineRead line = next_line(bytes, at);
    cut.table.entries.push_back(std::move(line.text));
    cut.origins.file_lines.push_back(file_line);
    cut.origins.ends.push_back(line.end);
    file_line += line.line_ends;
  }
  return cut;
}

void open_command_file(State& s, const std::string& found) {
  if (has_wildcards(s.command_file_name)) return;  // such a name is never a file's on the PC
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

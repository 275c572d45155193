// Loading the command file into the line table, cut as the PC's loader
// cuts it: up to 128 bytes at a time, cut at a CR or a ^Z. A file with no
// CR at all, as text files are written on Linux, is cut at LF instead.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "interpreter/command_file.h"

namespace quoral {

namespace {

constexpr size_t kReadSize = 128;  // the most that one line of the table holds
constexpr char kCr = 13;
constexpr char kLf = 10;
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

// The line at `at`: the bytes before the first line end (a CR, or an LF in
// a file without CRs), or else before the first ^Z, of the next 128, the
// byte after a CR or ^Z skipped; or all of them. Moves `at` past what the
// line used; the skipped byte may lie past the 128.
LineRead next_line(std::string_view file, size_t& at, char line_end) {
  const std::string_view bytes = file.substr(at, kReadSize);
  size_t cut = bytes.find(line_end);  // over all the bytes read before the ^Z is looked for
  const bool at_end = cut != std::string_view::npos;
  if (!at_end) cut = bytes.find(kCtrlZ);
  const bool was_cut = cut != std::string_view::npos;
  // After an LF nothing is skipped: it is the whole line end.
  const size_t used = !was_cut ? bytes.size() : at_end && line_end == kLf ? cut + 1 : cut + 2;
  const std::string_view passed = file.substr(at, used);
  const EntryEnd end =
      end_of(file, at + (was_cut ? cut : used), at_end && line_end == kCr, was_cut);
  at += used;  // past the cut and one more byte
  return LineRead{std::string(bytes.substr(0, std::min(cut, bytes.size()))),
                  static_cast<int32_t>(std::count(passed.begin(), passed.end(), '\n')), end};
}

}  // namespace

void open_command_file(State& s, const std::string& found) {
  if (has_wildcards(s.command_file_name)) return;  // such a name is never a file's on the PC
  s.command_file = open(found.c_str(), O_RDONLY | O_CLOEXEC);
}

void load_command_file(State& s, EntryOrigins* origins) {
  s.line_count = 0;
  if (origins != nullptr) *origins = EntryOrigins{{0}, {EntryEnd::kLineEnd}, {}};
  if (s.command_file < 0) return;  // found but not opened: an empty table
  const off_t start = lseek(s.command_file, 0, SEEK_CUR);
  const std::string raw = read_rest(s.command_file);
  const CommandFileText text = command_file_text(raw, s.con.code_page());
  if (origins != nullptr) origins->encoding = file_encoding(raw, s.con.code_page());
  s.con.set_linux_text_utf8(text.utf8);
  const std::string& file = text.bytes;
  const char line_end = file.find(kCr) == std::string::npos ? kLf : kCr;
  int32_t file_line = 1;  // the line of the file that the next entry begins on
  size_t at = 0;
  while (at < file.size()) {  // another byte follows; a ^Z counts as one like any other
    LineRead line = next_line(file, at, line_end);
    s.line_table.push_back(std::move(line.text));
    ++s.line_count;
    if (origins != nullptr) {
      origins->file_lines.push_back(file_line);
      origins->ends.push_back(line.end);
    }
    file_line += line.line_ends;
  }
  // The file stays open where the loader's last step left it: for a file
  // converted from UTF-8, at its end.
  if (start >= 0)
    lseek(s.command_file, start + static_cast<off_t>(text.utf8 ? raw.size() : at), SEEK_SET);
}

CommandFileHolder::~CommandFileHolder() {
  if (s_.command_file >= 0) close(s_.command_file);
}

}  // namespace quoral

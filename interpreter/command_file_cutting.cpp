// The cut of the PC's loader, made in memory where the PC made it with
// reads and seeks; in a file with no CR at all, at LF.
#include "interpreter/command_file_cutting.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace quoral {

namespace {

constexpr size_t kReadSize = 128;  // the most that one line of the table holds
constexpr char kCr = 13;
constexpr char kLf = 10;
constexpr char kCtrlZ = 26;  // the PC's end-of-text mark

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

// The line at `at`: the bytes before the first line end (a CR, or an LF in
// a file without CRs), or else before the first ^Z, of the next 128, the
// byte after a CR or ^Z skipped; or all of them. Moves `at` past what the
// line used; the skipped byte may lie past the 128. The LF bytes passed are
// counted only for the origins.
LineRead next_line(std::string_view file, size_t& at, char line_end, bool count_lines) {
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
  const size_t offset = at;
  at += used;  // past the cut and one more byte
  const int32_t line_ends =
      count_lines ? static_cast<int32_t>(std::count(passed.begin(), passed.end(), '\n')) : 0;
  return LineRead{offset, std::min(cut, bytes.size()), line_ends, end};
}

}  // namespace

CutFile cut_into_entries(LineTable bytes, bool with_origins) {
  CutFile cut{std::move(bytes), {}, 0};
  cut.table.add_piece(0, 0);  // entry 0, never loaded
  const std::string_view file = cut.table.bytes();
  // A file without a CR at all is a text file as Linux writes them.
  const char line_end = file.find(kCr) == std::string_view::npos ? kLf : kCr;
  int32_t file_line = 1;  // the line of the file that the next entry begins on
  size_t& at = cut.used;
  while (at < file.size()) {  // another byte follows; a ^Z counts as one like any other
    const LineRead line = next_line(file, at, line_end, with_origins);
    cut.table.add_piece(line.offset, line.length);
    if (!with_origins) continue;
    cut.origins.file_lines.push_back(file_line);
    cut.origins.ends.push_back(line.end);
    file_line += line.line_ends;
  }
  return cut;
}

CutFile cut_into_entries(std::string_view bytes) {
  LineTable copy;
  copy.start_buffer(bytes.size());
  if (!bytes.empty()) std::memcpy(copy.free_space(), bytes.data(), bytes.size());
  copy.add_bytes(bytes.size());
  return cut_into_entries(std::move(copy), true);
}

}  // namespace quoral

// The cut of the PC's loader, made in memory where the PC made it with
// reads and seeks.
#include "interpreter/command_file_cutting.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace quoral {

namespace {

constexpr size_t kReadSize = 128;  // the most that one line of the table holds
constexpr char kCr = 13;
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

// The line at `at`: the bytes before the first CR, or else before the
// first ^Z, of the next 128, the byte after the cut skipped; or all of
// them. Moves `at` past what the line used; the skipped byte may lie past
// the 128. The LF bytes passed are counted only for the origins.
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

CutFile cut_into_entries(LineTable bytes, bool with_origins) {
  CutFile cut{std::move(bytes), {}, 0};
  cut.table.add_piece(0, 0);  // entry 0, never loaded
  const std::string_view file = cut.table.bytes();
  int32_t file_line = 1;  // the line of the file that the next entry begins on
  size_t& at = cut.used;
  while (at < file.size()) {  // another byte follows; a ^Z counts as one like any other
    const LineRead line = next_line(file, at, with_origins);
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

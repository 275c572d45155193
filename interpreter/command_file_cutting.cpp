// The cut of the PC's loader, made in memory where the PC made it with
// reads and seeks.
#include "interpreter/command_file_cutting.h"

#include <algorithm>

namespace quoral {

namespace {

constexpr size_t kReadSize = 128;  // the most that one line of the table holds
constexpr char kCr = 13;
constexpr char kCtrlZ = 26;  // the PC's end-of-text mark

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

}  // namespace quoral

// What the loader does to the file as a whole: a line of 128 bytes or more
// becomes several entries of the line table, the PC's table holds 1000, and
// a line ended by LF alone runs on into the next (a file saved with Unix
// line ends, the commonest mistake on this platform).
#include <algorithm>
#include <string>

#include "checker/checks.h"

namespace quoral::check {

namespace {

constexpr size_t kEntryBytes = 128;  // the most that one entry holds
constexpr int32_t kPcLines = 1000;   // entries in the PC's line table

// Reports the file line whose entries run from first to last.
void check_entries(const Script& script, int32_t first, int32_t last, Findings& findings) {
  if (first == last) return;
  size_t bytes = 0;
  for (int32_t i = first; i <= last; ++i)
    bytes += script.state.line_table[static_cast<size_t>(i)].size();
  const int32_t line = script.file_lines[static_cast<size_t>(first)];
  if (bytes == kEntryBytes && last == first + 1) {
    add_finding(findings, Kind::kLine128, line);
    return;
  }
  add_finding(findings, Kind::kLineSplit, line,
              {std::to_string(bytes), std::to_string(last - first + 1)});
}

// Reports the first LF that no CR stands before, once for the file: such an
// LF stays inside an entry, since only a CR ends one.
void check_line_ends(const Script& script, Findings& findings) {
  const State& s = script.state;
  int32_t first_line = 0;
  int32_t count = 0;
  for (int32_t i = 1; i <= s.line_count; ++i) {
    const std::string& entry = s.line_table[static_cast<size_t>(i)];
    const int32_t in_entry = static_cast<int32_t>(std::count(entry.begin(), entry.end(), '\n'));
    if (in_entry > 0 && count == 0)
      first_line = script.file_lines[static_cast<size_t>(i)];  // its first LF ends that line
    count += in_entry;
  }
  if (count > 0) add_finding(findings, Kind::kLfLineEnds, first_line, {std::to_string(count)});
}

}  // namespace

void check_file(Script& script, Findings& findings) {
  const State& s = script.state;
  for (int32_t first = 1; first <= s.line_count;) {
    int32_t last = first;
    while (last < s.line_count && script.file_lines[static_cast<size_t>(last + 1)] ==
                                      script.file_lines[static_cast<size_t>(first)])
      ++last;
    check_entries(script, first, last, findings);
    first = last + 1;
  }
  if (s.line_count > kPcLines)
    add_finding(findings, Kind::kTooManyLines, script.file_lines[kPcLines + 1],
                {std::to_string(s.line_count)});
  check_line_ends(script, findings);
}

}  // namespace quoral::check

// What the loader does to the file as a whole: a line of 128 bytes or more
// becomes several entries of the line table, the PC's table holds 1000, in
// a file with CRs a line ended by LF alone runs on into the next (a file
// whose line ends an editor has mixed), and a CR alone costs the next line
// its first byte.
#include "checker/file_checks.h"

#include <algorithm>
#include <string>

namespace quoral::check {

namespace {

constexpr size_t kEntryBytes = 128;  // the most that one entry holds
constexpr int32_t kPcLines = 1000;   // entries in the PC's line table

// Reports the file line whose entries run from first to last.
void check_entries(const Script& script, int32_t first, int32_t last, Findings& findings) {
  if (first == last) return;
  size_t bytes = 0;
  for (int32_t i = first; i <= last; ++i) bytes += script.table[static_cast<size_t>(i)].size();
  const int32_t line = script.origins.file_lines[static_cast<size_t>(first)];
  if (bytes == kEntryBytes && last == first + 1) {
    add_finding(findings, Kind::kLine128, line);
    return;
  }
  add_finding(findings, Kind::kLineSplit, line,
              {std::to_string(bytes), std::to_string(last - first + 1)});
}

// Whether the byte at `at` of the table's bytes stands for a written
// character (a PC graphic whose byte is a control).
bool is_written(const Script& script, size_t at) {
  const auto found = std::lower_bound(
      script.written.begin(), script.written.end(), at,
      [](const code_pages::WrittenCharacter& w, size_t position) { return w.at < position; });
  return found != script.written.end() && found->at == at;
}

// The file's own LF bytes in the entry: the byte of a PC graphic (the
// inverse circle is 10) is none.
int32_t own_lfs(const Script& script, std::string_view entry) {
  const size_t start = static_cast<size_t>(entry.data() - script.table.bytes().data());
  int32_t count = 0;
  for (size_t at = entry.find('\n'); at != std::string_view::npos; at = entry.find('\n', at + 1))
    count += !is_written(script, start + at);
  return count;
}

// Reports the first LF that no CR stands before, once for the file: in a
// file with CRs such an LF stays inside an entry, since only a CR ends one.
void check_line_ends(const Script& script, Findings& findings) {
  const int32_t line_count = script.table.line_count();
  int32_t first_line = 0;
  int32_t count = 0;
  for (int32_t i = 1; i <= line_count; ++i) {
    const std::string_view entry = script.table[static_cast<size_t>(i)];
    const int32_t in_entry = own_lfs(script, entry);
    if (in_entry > 0 && count == 0)
      first_line =
          script.origins.file_lines[static_cast<size_t>(i)];  // its first LF ends that line
    count += in_entry;
  }
  if (count > 0) add_finding(findings, Kind::kLfLineEnds, first_line, {std::to_string(count)});
}

// Reports the first entry cut at a CR whose next byte is no LF, once for
// the file: the cut skips that byte, the first of the next line.
void check_lone_crs(const Script& script, Findings& findings) {
  const std::vector<EntryEnd>& ends = script.origins.ends;
  const auto first = std::find(ends.begin(), ends.end(), EntryEnd::kCrAlone);
  if (first == ends.end()) return;
  const auto count = std::count(first, ends.end(), EntryEnd::kCrAlone);
  add_finding(findings, Kind::kCrAlone,
              script.origins.file_lines[static_cast<size_t>(first - ends.begin())],
              {std::to_string(count)});
}

// Whether entry i runs on in entry i + 1: one file line in two entries.
bool runs_on(const Script& script, int32_t i) {
  const auto at = static_cast<size_t>(i);
  return script.origins.ends[at] == EntryEnd::kNoCr &&
         script.origins.file_lines[at + 1] == script.origins.file_lines[at];
}

}  // namespace

void check_file(const Script& script, Findings& findings) {
  const int32_t line_count = script.table.line_count();
  for (int32_t first = 1; first <= line_count;) {
    int32_t last = first;
    while (last < line_count && runs_on(script, last)) ++last;
    check_entries(script, first, last, findings);
    first = last + 1;
  }
  if (line_count > kPcLines)
    add_finding(findings, Kind::kTooManyLines, script.origins.file_lines[kPcLines + 1],
                {std::to_string(line_count)});
  check_line_ends(script, findings);
  check_lone_crs(script, findings);
}

}  // namespace quoral::check

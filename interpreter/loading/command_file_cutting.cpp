// The cut of the PC's loader, made in memory where the PC made it with
// reads and seeks; in a file with no CR at all, at LF.
#include "interpreter/loading/command_file_cutting.h"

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

// The cut as the loader makes it, without the origins. Most lines end
// within their 128 bytes: each costs one search of its bytes for the line
// end (the C library's memchr); any other is cut as next_line cuts it.
void cut_lines(std::string_view file, LineTable& table, size_t& at, char line_end) {
  const size_t line_end_size = line_end == kLf ? 1 : 2;  // the byte after a CR goes with it
  while (at < file.size()) {
    const char* line = file.data() + at;
    const void* end = std::memchr(line, line_end, std::min(kReadSize, file.size() - at));
    if (end == nullptr) {
      const LineRead read = next_line(file, at, line_end, false);
      table.add_piece(read.offset, read.length);
      continue;
    }
    const auto length = static_cast<size_t>(static_cast<const char*>(end) - line);
    table.add_piece(at, length);
    at += length + line_end_size;
  }
}

}  // namespace

CutFile cut_into_entries(LineTable bytes, bool with_origins, const ByteSurvey& survey) {
  CutFile cut{std::move(bytes), {}, 0};
  const std::string_view file = cut.table.bytes();
  // A file without a CR at all is a text file as Linux writes them.
  const char line_end = survey.cr ? kCr : kLf;
  // Lines of text are seldom shorter than 8 bytes.
  cut.table.expect(file.size() / 8 + 1);
  cut.table.add_piece(0, 0);  // entry 0, never loaded
  size_t& at = cut.used;
  if (!with_origins) {
    cut_lines(file, cut.table, at, line_end);
    return cut;
  }
  int32_t file_line = 1;      // the line of the file that the next entry begins on
  while (at < file.size()) {  // another byte follows; a ^Z counts as one like any other
    const LineRead line = next_line(file, at, line_end, true);
    cut.table.add_piece(line.offset, line.length);
    cut.origins.file_lines.push_back(file_line);
    cut.origins.ends.push_back(line.end);
    file_line += line.line_ends;
  }
  return cut;
}

CutFile cut_into_entries(LineTable bytes, bool with_origins) {
  const ByteSurvey survey = survey_of(bytes.bytes());
  return cut_into_entries(std::move(bytes), with_origins, survey);
}

CutFile cut_into_entries(std::string_view bytes) {
  ByteBuffer copy;
  copy.append(bytes);
  return cut_into_entries(LineTable(std::move(copy)), true);
}

}  // namespace quoral

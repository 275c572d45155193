// The cut of the PC's loader, made in memory where the PC made it with
// reads and seeks; in a file whose first line end is LF alone, at LF, a CR
// right before an LF going with it.
#include "interpreter/loading/command_file_cutting.h"

#include <algorithm>
#include <cstring>
#include <optional>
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

// In a file read at LF, the line end among the next 128 bytes: the line's
// length and the bytes that it and its end use. A CR right before the LF
// is part of the end, as is a CR at the 128th byte with the LF after it
// (where the PC, reading CR LF, cuts at the CR and skips the LF).
struct LfCut {
  size_t length;
  size_t used;
};
std::optional<LfCut> lf_line_end(std::string_view rest) {
  const void* lf = std::memchr(rest.data(), kLf, std::min(kReadSize, rest.size()));
  if (lf != nullptr) {
    const auto at = static_cast<size_t>(static_cast<const char*>(lf) - rest.data());
    return LfCut{at > 0 && rest[at - 1] == kCr ? at - 1 : at, at + 1};
  }
  if (rest.size() > kReadSize && rest[kReadSize - 1] == kCr && rest[kReadSize] == kLf)
    return LfCut{kReadSize - 1, kReadSize + 1};
  return std::nullopt;
}

// The line at `at`: the bytes before the first line end (a CR, or an LF in
// a file read at LF), or else before the first ^Z, of the next 128, the
// byte after a CR or ^Z skipped; or all of them. Moves `at` past what the
// line used; the skipped byte may lie past the 128. The LF bytes passed are
// counted only for the origins.
LineRead next_line(std::string_view file, size_t& at, char line_end, bool count_lines) {
  const std::string_view bytes = file.substr(at, kReadSize);
  // The line end is looked for over all the bytes read before the ^Z is.
  const std::optional<LfCut> lf_cut =
      line_end == kLf ? lf_line_end(file.substr(at)) : std::optional<LfCut>{};
  size_t cut = lf_cut ? lf_cut->length : line_end == kLf ? std::string_view::npos : bytes.find(kCr);
  const bool at_end = cut != std::string_view::npos;
  if (!at_end) cut = bytes.find(kCtrlZ);
  const bool was_cut = cut != std::string_view::npos;
  // After an LF nothing is skipped: it is the whole line end.
  const size_t used = !was_cut ? bytes.size() : lf_cut ? lf_cut->used : cut + 2;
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
// In a file read at LF a CR right before the LF goes with the line end.
void cut_lines(std::string_view file, LineTable& table, size_t& at, char line_end) {
  while (at < file.size()) {
    const char* line = file.data() + at;
    const void* end = std::memchr(line, line_end, std::min(kReadSize, file.size() - at));
    if (end == nullptr) {
      const LineRead read = next_line(file, at, line_end, false);
      table.add_piece(read.offset, read.length);
      continue;
    }
    const auto length = static_cast<size_t>(static_cast<const char*>(end) - line);
    if (line_end == kCr) {
      table.add_piece(at, length);
      at += length + 2;  // the byte after a CR goes with it
    } else {
      table.add_piece(at, length > 0 && line[length - 1] == kCr ? length - 1 : length);
      at += length + 1;
    }
  }
}

// The bytes of written characters that a cut would take for line ends,
// hidden from it while it lives: each stands as a byte that ends nothing,
// and is put back as it goes. A file without such characters has none.
class HiddenLineEnds {
 public:
  HiddenLineEnds(LineTable& table, std::span<const code_pages::WrittenCharacter> written)
      : table_(table) {
    const std::string_view bytes = table.bytes();
    for (const code_pages::WrittenCharacter& w : written) {
      if (w.at >= bytes.size()) continue;
      const char byte = bytes[w.at];
      if (byte != kCr && byte != kLf && byte != kCtrlZ) continue;
      hidden_.push_back({w.at, byte});
      table.rewrite_byte(w.at, kStandIn);
    }
  }
  ~HiddenLineEnds() {
    for (const auto& [at, byte] : hidden_) table_.rewrite_byte(at, byte);
  }
  HiddenLineEnds(const HiddenLineEnds&) = delete;
  HiddenLineEnds& operator=(const HiddenLineEnds&) = delete;

 private:
  static constexpr char kStandIn = 0;
  LineTable& table_;
  std::vector<std::pair<size_t, char>> hidden_;
};

// The cut of the bytes that cut.table holds, as the survey reads them.
void cut_entries(CutFile& cut, bool with_origins, const ByteSurvey& survey) {
  const std::string_view file = cut.table.bytes();
  // A file whose first line end is LF alone is a text file as Linux writes
  // them, whatever lines pasted into it end with.
  const char line_end = survey.read_at_cr() ? kCr : kLf;
  // Lines of text are mostly longer than 32 bytes: a large file's first
  // block holds its lines, or most of them, without growing.
  cut.table.expect(file.size() / 32 + 1);
  cut.table.add_piece(0, 0);  // entry 0, never loaded
  size_t& at = cut.used;
  if (!with_origins) return cut_lines(file, cut.table, at, line_end);
  int32_t file_line = 1;      // the line of the file that the next entry begins on
  while (at < file.size()) {  // another byte follows; a ^Z counts as one like any other
    const LineRead line = next_line(file, at, line_end, true);
    cut.table.add_piece(line.offset, line.length);
    cut.origins.file_lines.push_back(file_line);
    cut.origins.ends.push_back(line.end);
    file_line += line.line_ends;
  }
}

}  // namespace

CutFile cut_into_entries(LineTable bytes, bool with_origins, const ByteSurvey& survey,
                         std::span<const code_pages::WrittenCharacter> written) {
  CutFile cut{std::move(bytes), {}, 0};
  {
    const HiddenLineEnds hidden(cut.table, written);
    cut_entries(cut, with_origins, survey);
  }
  return cut;
}

CutFile cut_into_entries(LineTable bytes, bool with_origins,
                         std::span<const code_pages::WrittenCharacter> written) {
  ByteSurvey survey;
  {
    const HiddenLineEnds hidden(bytes, written);
    survey = survey_of(bytes.bytes());
  }
  return cut_into_entries(std::move(bytes), with_origins, survey, written);
}

CutFile cut_into_entries(std::string_view bytes,
                         std::span<const code_pages::WrittenCharacter> written) {
  ByteBuffer copy;
  copy.append(bytes);
  return cut_into_entries(LineTable(std::move(copy)), true, written);
}

}  // namespace quoral

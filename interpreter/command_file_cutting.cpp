// The cut of the PC's loader, made in memory where the PC made it with
// reads and seeks; in a file with no CR at all, at LF.
#include "interpreter/command_file_cutting.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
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

constexpr size_t kBlock = 64;  // the bytes the cut looks at at once

// Looks at blocks of 64 bytes for their line ends (a bit for each byte,
// bit i for byte i), noting on the way whether any lies outside ASCII and,
// where the line end is LF, whether any is a CR. The cut spends most of its
// time here, so it does no more than the line end asks for.
template <char kLineEnd>
class BlockScanner {
 public:
#if defined(__SSE2__)
  uint64_t ends_in(const char* block) {
    const auto load = [block](int i) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
    };
    const __m128i b0 = load(0), b1 = load(1), b2 = load(2), b3 = load(3);
    const auto equal = [](__m128i b, char c) { return _mm_cmpeq_epi8(b, _mm_set1_epi8(c)); };
    const auto mask = [](__m128i b) {
      return uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(b))};
    };
    high_ = _mm_or_si128(high_, _mm_or_si128(_mm_or_si128(b0, b1), _mm_or_si128(b2, b3)));
    if constexpr (kLineEnd != kCr) {
      crs_ = _mm_or_si128(crs_, _mm_or_si128(_mm_or_si128(equal(b0, kCr), equal(b1, kCr)),
                                             _mm_or_si128(equal(b2, kCr), equal(b3, kCr))));
    }
    return mask(equal(b0, kLineEnd)) | mask(equal(b1, kLineEnd)) << 16 |
           mask(equal(b2, kLineEnd)) << 32 | mask(equal(b3, kLineEnd)) << 48;
  }
  ChunkSurvey seen() const {
    const bool crs = kLineEnd == kCr || _mm_movemask_epi8(crs_) != 0;
    return {crs, _mm_movemask_epi8(high_) != 0};
  }

 private:
  __m128i high_ = _mm_setzero_si128();
  __m128i crs_ = _mm_setzero_si128();
#else
  uint64_t ends_in(const char* block) {
    uint64_t bits = 0;
    for (size_t i = 0; i < kBlock; ++i) {
      if (block[i] == kLineEnd) bits |= uint64_t{1} << i;
      seen_.cr = seen_.cr || block[i] == kCr;
      seen_.high = seen_.high || static_cast<unsigned char>(block[i]) >= 0x80;
    }
    return bits;
  }
  ChunkSurvey seen() const {
    return seen_;
  }

 private:
  ChunkSurvey seen_;
#endif
};

// Those of the bits of the block at `block` that stand at `at` or after.
uint64_t from(uint64_t bits, size_t block, size_t at) {
  if (at <= block) return bits;
  return at - block >= kBlock ? 0 : bits & (~uint64_t{0} << (at - block));
}

// The cut without the origins, as the loader makes it, over the whole
// blocks of 64 bytes among those that `file` holds so far; `cut` says where
// it stands, so that it can go on as more bytes come. The line ends are
// found 64 bytes at a time: most lines are short, and a search begun at
// each of them would cost more than the look at its bytes. A line with its
// end among its 128 bytes is cut there; any other as next_line cuts it,
// whose bytes lie before the block. What the blocks held, as survey().
template <char kLineEnd>
ChunkSurvey cut_blocks(std::string_view file, LineTable& table, CutPosition& cut) {
  BlockScanner<kLineEnd> scanner;
  LineTable::Appender entries(table);
  size_t at = cut.at, block = cut.block;
  while (block + kBlock <= file.size()) {
    uint64_t bits = from(scanner.ends_in(file.data() + block), block, at);
    while (bits != 0) {
      const auto bit = static_cast<unsigned>(std::countr_zero(bits));
      const size_t end = block + bit;
      if (end - at >= kReadSize) break;
      entries.add(at, end - at);
      bits &= bits - 1;
      at = end + 1;
      if constexpr (kLineEnd == kCr) {  // the byte after a CR goes with it
        bits &= ~(uint64_t{2} << bit);
        ++at;
      }
    }
    block += kBlock;
    if (block < at + kReadSize) continue;
    // No line end among the line's 128 bytes.
    size_t next = at;
    const LineRead line = next_line(file, next, kLineEnd, false);
    entries.add(line.offset, line.length);
    at = next;
    block = at & ~(kBlock - 1);
  }
  cut = {at, block};
  return scanner.seen();
}

ChunkSurvey cut_blocks(std::string_view file, LineTable& table, CutPosition& cut, char line_end) {
  return line_end == kCr ? cut_blocks<kCr>(file, table, cut) : cut_blocks<kLf>(file, table, cut);
}

// The lines that the whole blocks left, at the end of the file.
void cut_tail(std::string_view file, LineTable& table, CutPosition& cut, char line_end) {
  while (cut.at < file.size()) {
    const LineRead line = next_line(file, cut.at, line_end, false);
    table.add_piece(line.offset, line.length);
  }
}

// Whether any of the bytes is a CR, and whether any lies outside ASCII.
ChunkSurvey survey(std::string_view bytes) {
  size_t at = 0;
  bool cr = false, high = false;
#if defined(__SSE2__)
  const __m128i crs = _mm_set1_epi8(kCr);
  __m128i any_cr = _mm_setzero_si128(), any_high = _mm_setzero_si128();
  for (; bytes.size() - at >= 16; at += 16) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + at));
    any_cr = _mm_or_si128(any_cr, _mm_cmpeq_epi8(b, crs));
    any_high = _mm_or_si128(any_high, b);
  }
  cr = _mm_movemask_epi8(any_cr) != 0;
  high = _mm_movemask_epi8(any_high) != 0;
#endif
  for (; at < bytes.size(); ++at) {
    cr = cr || bytes[at] == kCr;
    high = high || static_cast<unsigned char>(bytes[at]) >= 0x80;
  }
  return {cr, high};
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
  if (!with_origins) {
    CutPosition position;
    cut_blocks(file, cut.table, position, line_end);
    cut_tail(file, cut.table, position, line_end);
    at = position.at;
    return cut;
  }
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

CutWhileReading::CutWhileReading(LineTable& table) : table_(table) {
  table_.add_piece(0, 0);  // entry 0, never loaded
}

bool CutWhileReading::holds(ChunkSurvey seen) {
  holds_ = holds_ && !seen.high && !(seen.cr && line_end_ == kLf);
  return holds_;
}

void CutWhileReading::add(size_t count) {
  const std::string_view file = table_.bytes();
  if (line_end_ == 0) {  // the first chunk: it shows the line end
    const ChunkSurvey first = survey(file.substr(file.size() - count));
    line_end_ = first.cr ? kCr : kLf;
    if (!holds(first)) return;
  }
  if (holds_) holds(cut_blocks(file, table_, position_, line_end_));
}

size_t CutWhileReading::finish() {
  if (line_end_ == 0 || !holds_) return 0;  // an empty file, or one cut again
  const std::string_view file = table_.bytes();
  // The bytes after the last whole block, which no block looked at.
  if (!holds(survey(file.substr(std::min(position_.block, file.size()))))) return 0;
  cut_tail(file, table_, position_, line_end_);
  return position_.at;
}

CutFile cut_into_entries(std::string_view bytes) {
  LineTable copy;
  copy.start_buffer(bytes.size());
  if (!bytes.empty()) std::memcpy(copy.free_space(), bytes.data(), bytes.size());
  copy.add_bytes(bytes.size());
  return cut_into_entries(std::move(copy), true);
}

}  // namespace quoral

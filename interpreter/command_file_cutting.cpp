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

// The line ends (CR, or LF in a file without CRs) among the 32 bytes at
// `block`, which lie in the file: bit i set where byte block + i is one.
uint32_t ends_in_32(std::string_view file, size_t block, char line_end) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8(line_end);
  const auto crs_in_16 = [&](size_t at) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(file.data() + at));
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)));
  };
  return crs_in_16(block) | crs_in_16(block + 16) << 16;
#else
  uint32_t bits = 0;
  for (size_t i = 0; i < 32; ++i)
    if (file[block + i] == line_end) bits |= uint32_t{1} << i;
  return bits;
#endif
}

// Those of the bits of the block at `block` that stand at `at` or after.
uint32_t from(uint32_t bits, size_t block, size_t at) {
  if (at <= block) return bits;
  return at - block >= 32 ? 0 : bits & (~uint32_t{0} << (at - block));
}

// The cut without the origins, as the loader makes it. The line ends are
// found 32 bytes at a time: most lines are short, and a search begun at
// each of them would cost more than the look at its bytes. A line with its
// end among its 128 bytes is cut there; any other, and those at the end of
// the file, as next_line cuts them.
void cut_lines(std::string_view file, LineTable& table, size_t& at, char line_end) {
  const size_t past = line_end == kLf ? 1 : 2;  // a CR takes one more byte with it
  for (size_t block = 0; block + 32 <= file.size();) {
    for (uint32_t bits = from(ends_in_32(file, block, line_end), block, at); bits != 0;
         bits = from(bits, block, at)) {
      const size_t end = block + static_cast<size_t>(std::countr_zero(bits));
      if (end - at >= kReadSize) break;
      table.add_piece(at, end - at);
      at = end + past;
    }
    block += 32;
    if (block < at + kReadSize) continue;
    // No line end among the line's 128 bytes.
    const LineRead line = next_line(file, at, line_end, false);
    table.add_piece(line.offset, line.length);
    block = at & ~size_t{31};
  }
  while (at < file.size()) {
    const LineRead line = next_line(file, at, line_end, false);
    table.add_piece(line.offset, line.length);
  }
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
    cut_lines(file, cut.table, at, line_end);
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

CutFile cut_into_entries(std::string_view bytes) {
  LineTable copy;
  copy.start_buffer(bytes.size());
  if (!bytes.empty()) std::memcpy(copy.free_space(), bytes.data(), bytes.size());
  copy.add_bytes(bytes.size());
  return cut_into_entries(std::move(copy), true);
}

}  // namespace quoral

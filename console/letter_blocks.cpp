#include "console/letter_blocks.h"

#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#include <immintrin.h>
#define QUORAL_LETTER_BLOCKS 1
#endif

namespace console {

#if defined(QUORAL_LETTER_BLOCKS)

namespace {

// AVX2 where the processor has it (with the bit counts that come with it):
// the programs are built for any x86-64, which promises SSE2 alone.
#define QUORAL_BLOCK_TARGET __attribute__((target("avx2,popcnt")))

// For each choice of bytes to leave out of eight (bit i for byte i), the
// positions of the bytes kept, in order; the rest 0x80, which a shuffle
// makes 0 (and still does once 8 is added for the high eight of a lane).
struct KeptBytes {
  uint8_t at[256][8];
};

constexpr KeptBytes kept_bytes() {
  KeptBytes kept{};
  for (unsigned dropped = 0; dropped < 256; ++dropped) {
    unsigned n = 0;
    for (unsigned i = 0; i < 8; ++i)
      if ((dropped >> i & 1) == 0) kept.at[dropped][n++] = static_cast<uint8_t>(i);
    for (; n < 8; ++n) kept.at[dropped][n] = 0x80;
  }
  return kept;
}

constexpr KeptBytes kKept = kept_bytes();

// One row of the page's own bytes: the 64 letters of one lead byte, in the
// order of their continuation bytes, in four quarters, each in both lanes.
struct Row {
  __m256i quarter[4];
};

QUORAL_BLOCK_TARGET inline Row row_of(const uint8_t* own, unsigned lead) {
  Row row;
  for (int q = 0; q < 4; ++q)
    row.quarter[q] = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(own + (lead - 0xC2) * 64 + 16 * q)));
  return row;
}

// The row's bytes for the continuation bytes in `after`.
QUORAL_BLOCK_TARGET inline __m256i row_bytes(const Row& row, __m256i after) {
  const __m256i low = _mm256_and_si256(after, _mm256_set1_epi8(0x0F));
  // A blend takes each byte's top bit: a shift of the 16-bit lanes puts
  // there bit 4 (or 5) of the same byte, in both bytes of a lane.
  const __m256i bit_4 = _mm256_slli_epi16(after, 3), bit_5 = _mm256_slli_epi16(after, 2);
  const __m256i q0 = _mm256_shuffle_epi8(row.quarter[0], low);
  const __m256i q1 = _mm256_shuffle_epi8(row.quarter[1], low);
  const __m256i q2 = _mm256_shuffle_epi8(row.quarter[2], low);
  const __m256i q3 = _mm256_shuffle_epi8(row.quarter[3], low);
  return _mm256_blendv_epi8(_mm256_blendv_epi8(q0, q1, bit_4), _mm256_blendv_epi8(q2, q3, bit_4),
                            bit_5);
}

// The number of bits set in bits, for a count of bytes.
inline size_t bits_in(uint64_t bits) {
  return static_cast<size_t>(std::popcount(bits));
}

// Writes the bytes of a block at out but those of `dropped` (bit i for
// byte i), eight at a time; gives where the next go.
QUORAL_BLOCK_TARGET inline char* write_kept(char* out, __m256i bytes, uint32_t dropped) {
  const auto lane_order = [](uint32_t low, uint32_t high) {
    const __m128i low_half = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kKept.at[low]));
    return _mm_castpd_si128(
        _mm_loadh_pd(_mm_castsi128_pd(low_half), reinterpret_cast<const double*>(kKept.at[high])));
  };
  const uint32_t d0 = dropped & 0xFF, d1 = dropped >> 8 & 0xFF, d2 = dropped >> 16 & 0xFF,
                 d3 = dropped >> 24;
  const __m256i order = _mm256_add_epi8(
      _mm256_inserti128_si256(_mm256_castsi128_si256(lane_order(d0, d1)), lane_order(d2, d3), 1),
      _mm256_set_epi64x(0x0808080808080808, 0, 0x0808080808080808, 0));  // the high eights
  const __m256i kept = _mm256_shuffle_epi8(bytes, order);
  const __m128i first = _mm256_castsi256_si128(kept), second = _mm256_extracti128_si256(kept, 1);
  // Where each piece of eight goes: after the bytes kept before it.
  char* const at_1 = out + 8 - bits_in(dropped & 0xFF);
  char* const at_2 = out + 16 - bits_in(dropped & 0xFFFF);
  char* const at_3 = out + 24 - bits_in(dropped & 0xFFFFFF);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), first);
  _mm_storeh_pd(reinterpret_cast<double*>(at_1), _mm_castsi128_pd(first));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(at_2), second);
  _mm_storeh_pd(reinterpret_cast<double*>(at_3), _mm_castsi128_pd(second));
  return out + 32 - bits_in(dropped);
}

// The row last used, kept for the next block: German or French text has
// one lead byte, Russian two.
struct LastRow {
  __m256i lead_bytes;  // the lead byte in every byte
  Row row;
};

// The block's bytes with each letter's lead byte made the page's byte,
// looked up in the row of its lead byte for the continuation byte after it
// (in `after`); false where a lead byte is not of a two-byte form, or a
// letter is not its byte's own.
QUORAL_BLOCK_TARGET inline bool look_up_letters(__m256i block, __m256i after, uint32_t leads,
                                                const char* in, const uint8_t* own, LastRow& last,
                                                __m256i& bytes) {
  bytes = block;
  for (uint32_t left = leads;;) {
    const __m256i same = _mm256_cmpeq_epi8(block, last.lead_bytes);
    const auto covered = static_cast<uint32_t>(_mm256_movemask_epi8(same));
    if ((covered & left) != 0) {
      bytes = _mm256_blendv_epi8(bytes, row_bytes(last.row, after), same);
      left &= ~covered;
    }
    if (left == 0) break;
    const auto lead = static_cast<unsigned char>(in[std::countr_zero(left)]);
    if (lead < 0xC2 || lead > 0xDF) return false;  // overlong, or three bytes or more
    last.lead_bytes = _mm256_set1_epi8(static_cast<char>(lead));
    last.row = row_of(own, lead);
  }
  const auto none =
      static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_setzero_si256())));
  return (none & leads) == 0;
}

// 32 bytes a block. Each letter's lead byte becomes the page's byte and its
// continuation is left out as the block is written. A letter whose lead
// byte ends a block has its continuation at the start of the next, which
// is then left out. A block and the byte after it are read before any of
// its bytes are written, and they are never more than the block: the
// writing, at the reading or behind it, never reaches a byte yet to be read.
static_assert(kLetterBlock == sizeof(__m256i));

QUORAL_BLOCK_TARGET void convert_32(const char*& in_at, const char* end, char*& out_at,
                                    const uint8_t* own, bool& multibyte) {
  const char* in = in_at;
  char* out = out_at;
  uint32_t carried = 0;  // 1 when the block begins with the continuation of a letter converted
  bool converted = false;
  // To begin with, the row of Latin-1's letters (lead byte 0xC3), loaded
  // rather than cleared: a clear of the whole record costs more than the
  // lookups of a short block, and the conversion comes here again after
  // each character that it takes one by one.
  LastRow last;
  last.lead_bytes = _mm256_set1_epi8(static_cast<char>(0xC3));
  last.row = row_of(own, 0xC3);
  while (end - in > 32) {
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    const auto high = static_cast<uint32_t>(_mm256_movemask_epi8(block));
    if (high == 0) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), block);
      in += 32, out += 32;
      continue;
    }
    // Outside ASCII a lead byte has bit 6 set, a continuation byte clear;
    // a shift of the 16-bit lanes puts it at the top of its own byte.
    const uint32_t leads =
        static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_slli_epi16(block, 1))) & high;
    const uint32_t continuations = high & ~leads;
    // Each lead byte with one continuation byte after it, and no other.
    if (continuations != (leads << 1 | carried)) break;
    if ((leads >> 31) != 0 && (static_cast<unsigned char>(in[32]) & 0xC0) != 0x80) break;
    const __m256i after = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 1));
    __m256i bytes;
    if (!look_up_letters(block, after, leads, in, own, last, bytes)) break;
    out = write_kept(out, bytes, continuations);
    in += 32;
    carried = leads >> 31;
    converted = true;
  }
  in += carried;  // past the continuation whose letter is written
  in_at = in, out_at = out;
  multibyte = multibyte || converted;
}

// Asked of the processor itself, when first needed: the compiler's own
// test of its features runs at every start, and costs a few calls of
// CPUID, each a trap to the host in a virtual machine.
bool ask_for_block_instructions() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0) return false;
  if ((c & bit_POPCNT) == 0 || (c & bit_AVX) == 0 || (c & bit_OSXSAVE) == 0) return false;
  // The system must save the registers' upper halves when it switches
  // programs (XCR0: the SSE and AVX states).
  uint32_t saved = 0, saved_high = 0;
  __asm__("xgetbv" : "=a"(saved), "=d"(saved_high) : "c"(0));
  if ((saved & 6) != 6) return false;
  if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0) return false;
  return (b & bit_AVX2) != 0;
}

bool has_block_instructions() {
  static const bool has = ask_for_block_instructions();
  return has;
}

}  // namespace

void convert_letter_blocks(const char*& in, const char* end, char*& out, const CodePage& page,
                           bool& multibyte) {
  if (has_block_instructions()) convert_32(in, end, out, page.own_bytes(), multibyte);
}

#else

void convert_letter_blocks(const char*&, const char*, char*&, const CodePage&, bool&) {}

#endif

}  // namespace console

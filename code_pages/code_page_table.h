#pragma once
// The compiled-in form of one DOS code page, as the generator writes it
// (generator/code_page_tables.cpp). Characters are 16-bit: every
// character of the DOS code pages lies in Unicode's basic plane.

#include <cstddef>
#include <cstdint>

namespace code_pages {

// The UTF-8 that shows a byte: one to three bytes.
struct Glyph {
  uint8_t bytes[3];
  uint8_t size;
};

// A character outside ASCII and the byte that shows it.
struct BackEntry {
  char16_t ch;
  uint8_t code;
};

inline constexpr char32_t kTwoByteFirst = 0x80, kTwoByteEnd = 0x800;

struct PageTable {
  uint16_t number;        // 437, 850, ...
  char16_t unicode[256];  // each byte's character; U+FFFD where it has none
  Glyph glyphs[256];      // each byte's glyph on a terminal, in UTF-8
  BackEntry back[264];    // the characters outside ASCII, sorted by character
  uint16_t back_count;    // how many of back are used
  // The byte of each character from U+0080 to U+07FF, those of two bytes in
  // UTF-8 (Latin, Greek, Cyrillic), found at once where the character is its
  // byte's own (a byte of 128 or more that shows it); 0 for the others,
  // which the sorted list has.
  uint8_t two_byte[0x780];
};

namespace tables {
extern const PageTable* const kPages[];  // 437 first
extern const size_t kPageCount;
}  // namespace tables

}  // namespace code_pages

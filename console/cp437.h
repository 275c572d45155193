#pragma once
// Code page 437, the PC's character set, to Unicode and back.

#include <cstdint>
#include <string_view>

namespace console::cp437 {

// The Unicode character of code's glyph (U+0000 for code 0).
char32_t to_unicode(uint8_t code);
// The UTF-8 that shows code's glyph on a terminal: one cell wide for every
// code; codes 0, 32 and 255 show blank.
std::string_view glyph_utf8(uint8_t code);
// The code of a Unicode character, accepting the alternates found in other
// tables of the code page; -1 when the code page has no such character.
int from_unicode(char32_t ch);

}  // namespace console::cp437

#pragma once
// UTF-8 text taken a character at a time into code page 437, as the
// keyboard and the screen hold it.

#include <cstddef>
#include <string_view>

namespace snap {

struct Cp437Character {
  size_t length;  // the bytes of UTF-8 it took, at least 1
  int code;       // its code page 437 code; -1 when the code page has none
};

// The first character of text (not empty): ASCII as itself, other UTF-8 as
// the code of its glyph; a byte that begins no character counts alone.
Cp437Character first_character(std::string_view text);

}  // namespace snap

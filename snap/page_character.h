#pragma once
// UTF-8 text taken a character at a time into the code page, as the
// keyboard and the screen hold it.

#include <cstddef>
#include <string_view>

#include "code_pages/code_page.h"

namespace snap {

struct PageCharacter {
  size_t length;  // the bytes of UTF-8 it took, at least 1
  int code;       // its byte in the code page; -1 when the page has none
};

// The first character of text (not empty): ASCII as itself, other UTF-8 as
// the byte of its glyph; a byte that begins no character counts alone.
PageCharacter first_character(std::string_view text, const code_pages::CodePage& page);

}  // namespace snap

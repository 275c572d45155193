#pragma once
// The commonest UTF-8 text, converted a block of bytes at a time: ASCII and
// letters of two bytes (Latin, Greek, Cyrillic) that are their byte's own,
// so that the conversion gives them back. Anything else is left to the
// caller's conversion a character at a time.

#include <cstddef>

#include "console/code_page.h"

namespace console {

inline constexpr ptrdiff_t kLetterBlock = 32;  // the bytes of a block

// Converts the text at `in`, writing its bytes at `out`, which stands at
// `in` or before it, a block at a time while the blocks are of that kind;
// moves both past what it converted, whole characters, up to the block that
// holds anything else or the last whole block before `end`. Sets multibyte
// when a letter was converted.
void convert_letter_blocks(const char*& in, const char* end, char*& out, const CodePage& page,
                           bool& multibyte);

}  // namespace console

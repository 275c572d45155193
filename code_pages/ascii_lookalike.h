#pragma once
// The ASCII character that stands in for another where a terminal can show
// nothing else (a locale in ASCII or another 8-bit set): one cell for one
// cell, so that the screen's layout holds. A letter loses its accent, a
// line of a box becomes - | +, an arrow its ASCII head.

namespace code_pages {

// The stand-in for ch: ch itself when it is printable ASCII, a fixed
// look-alike where there is one, '?' for the rest. U+0000 and the no-break
// space show blank.
char ascii_lookalike(char32_t ch);

}  // namespace code_pages

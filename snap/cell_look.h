#pragma once
// How a cell's attribute looks in the pictures (SVG and HTML): the VGA
// palette's colours, bit 7 as blink, and the escapes their markup needs.

#include <cstdint>
#include <string>
#include <string_view>

#include "code_pages/code_page.h"
#include "console/screen/screen.h"

namespace snap {

inline int foreground(uint8_t attr) {
  return attr & 0x0F;
}
inline int background(uint8_t attr) {
  return (attr >> 4) & 0x07;
}
inline bool blinks(uint8_t attr) {
  return (attr & 0x80) != 0;
}

// "#RRGGBB" of PC colour pc in the VGA palette.
std::string css_colour(int pc);

// Text with &, < and > escaped for markup.
std::string markup_text(std::string_view text);
// The glyph of a cell's character in the page as UTF-8, escaped for markup.
std::string markup_glyph(uint8_t ch, const code_pages::CodePage& page);

// The CSS rules that the pictures share: a class fN and bN a colour, and
// the blink of blinking text and of the cursor.
std::string look_rules(std::string_view fill_property, std::string_view back_property);

// Calls each(first_col, last_col) for the runs of a row's cells (1-based
// columns) over which key(cell) stays the same.
template <typename Key, typename Each>
void for_each_run(const console::Screen& screen, int row, Key key, Each each) {
  int first = 1;
  for (int col = 2; col <= console::kCols + 1; ++col) {
    if (col <= console::kCols && key(screen.cell(row, col)) == key(screen.cell(row, first)))
      continue;
    each(first, col - 1);
    first = col;
  }
}

}  // namespace snap

#pragma once
// Where the notice box stands: its edges, its shadow, the region it covers,
// and where each line and the cursor go.

#include <cstdint>

#include "notice/notice_lines.h"

namespace veltis {

struct BoxGeometry {
  int16_t top = 10;     // row of the top edge; always 10
  int16_t longest = 0;  // length of the longest of lines 1, 3 and 4
  int16_t left = 0;     // column of the left edge
  int16_t width = 0;    // interior columns between the two side edges
};

// From the lengths of lines 1, 3 and 4; the rule, line 5, the blank line
// and the prompt do not count.
BoxGeometry box_geometry(const NoticeLines& lines);

// Rows: the frame from top to the bottom edge, the shadow's row below it,
// and one spare row that the saved region also covers.
inline int16_t bottom_row(const BoxGeometry& g) {
  return static_cast<int16_t>(g.top + 7);
}
inline int16_t shadow_row(const BoxGeometry& g) {
  return static_cast<int16_t>(g.top + 8);
}
inline int16_t region_last_row(const BoxGeometry& g) {
  return static_cast<int16_t>(g.top + 9);
}

// Columns: the right edge, and the shadow's column right of it, which is
// also the saved region's last column.
inline int16_t right_column(const BoxGeometry& g) {
  return static_cast<int16_t>(g.left + g.width + 1);
}
inline int16_t shadow_column(const BoxGeometry& g) {
  return static_cast<int16_t>(g.left + g.width + 2);
}

// Line k stands on row top + k.
inline int16_t line_row(const BoxGeometry& g, int k) {
  return static_cast<int16_t>(g.top + k);
}
// Lines 1 to 4 centred by their own length; lines 5 to 7 under line 4.
int16_t line_column(const BoxGeometry& g, const NoticeLines& lines, int k);
// The cursor during the wait: on the bottom edge, right after the prompt.
int16_t wait_column(const BoxGeometry& g, const NoticeLines& lines);

}  // namespace veltis

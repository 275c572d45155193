#pragma once
// The notice box on the screen: the region saved before it is drawn, its
// frame, shadow and lines, and the region put back afterwards.

#include <array>
#include <cstdint>

#include "console/console.h"
#include "notice/notice_geometry.h"
#include "notice/notice_lines.h"

namespace veltis {

// The screen's colour: the paint, and every cell put back.
inline constexpr int16_t kPaintAttr = console::attr::kWhiteOnBlue;

// The character codes of the box region, by row 0 to 25 and column 0 to 80;
// only the region's cells are filled and read.
struct SavedCells {
  std::array<std::array<int16_t, console::kCols + 1>, console::kRows + 1> code{};  // [row][column]
};

// Rows top to top + 9, columns left to the shadow's column.
SavedCells save_region(console::Console& con, const BoxGeometry& g);
// The frame and its interior in the box attribute.
void draw_frame(console::Console& con, const BoxGeometry& g);
// Blanks in the shadow attribute right of and below the frame.
void draw_shadow(console::Console& con, const BoxGeometry& g);
// Every line that is not empty, in the box attribute.
void draw_lines(console::Console& con, const BoxGeometry& g, const NoticeLines& lines);
// The whole box over the screen: the region saved, then the frame, the
// shadow and the lines drawn in that order. What the box covered, for
// restore_region.
SavedCells draw_box(console::Console& con, const BoxGeometry& g, const NoticeLines& lines);
// The saved characters back in the paint attribute.
void restore_region(console::Console& con, const BoxGeometry& g, const SavedCells& saved);

}  // namespace veltis

/*
 * Draws the notice box over the screen and later puts back what it covered. draw_box saves the
 * region's character codes, then draws frame, shadow and text, each step over the one before. The
 * caller keeps the returned SavedCells and passes it to restore_region with the same geometry,
 * since both walk the same rows and columns. Attributes are not saved.
 */
#include "notice/notice_box.h"

#include <string>

#include "notice/title_option.h"

namespace veltis {

namespace {

constexpr int16_t kBoxAttr = console::attr::kWhiteOnCyan;  // frame, interior and text
constexpr int16_t kShadowAttr = console::attr::kGrey;      // blanks show as black cells

constexpr char kTopLeft = '\xda', kTopRight = '\xbf', kBottomLeft = '\xc0', kBottomRight = '\xd9',
               kHorizontal = '\xc4', kVertical = '\xb3';

// The widest box, from a title of kTitleMax characters, still stands with
// its shadow between columns 1 and 80, so the region never leaves the
// saved-cell table nor the screen.
constexpr int kWidestLeft = (68 - kTitleMax) / 2;
// With 66 characters, left is 1 and the shadow stands in column 1 + 66 + 12 = 79; the 12 is the 10
// that box_geometry adds to the width and the 2 from there to the shadow.
static_assert(kWidestLeft >= 1 && kWidestLeft + kTitleMax + 12 <= console::kCols);

// The result is width + 2 characters long, so from g.left it ends on right_column.
std::string edge(char first, char fill, char last, int width) {
  return first + std::string(static_cast<size_t>(width), fill) + last;
}

}  // namespace

SavedCells save_region(console::Console& con, const BoxGeometry& g) {
  SavedCells saved;
  for (int16_t row = g.top; row <= region_last_row(g); ++row)
    for (int16_t col = g.left; col <= shadow_column(g); ++col)
      saved.code[static_cast<size_t>(row)][static_cast<size_t>(col)] = con.read_cell(row, col);
  return saved;
}

void draw_frame(console::Console& con, const BoxGeometry& g) {
  con.write_at(edge(kTopLeft, kHorizontal, kTopRight, g.width), g.top, g.left, kBoxAttr);
  // The blanks between the sides clear the interior, so the lines can only be drawn after the
  // frame.
  std::string side = edge(kVertical, ' ', kVertical, g.width);
  for (int16_t row = static_cast<int16_t>(g.top + 1); row < bottom_row(g); ++row)
    con.write_at(side, row, g.left, kBoxAttr);
  con.write_at(edge(kBottomLeft, kHorizontal, kBottomRight, g.width), bottom_row(g), g.left,
               kBoxAttr);
}

void draw_shadow(console::Console& con, const BoxGeometry& g) {
  for (int16_t row = static_cast<int16_t>(g.top + 1); row <= bottom_row(g); ++row)
    con.write_at(" ", row, shadow_column(g), kShadowAttr);
  std::string bottom(static_cast<size_t>(g.width + 2), ' ');  // left + 1 to the shadow's column
  con.write_at(bottom, shadow_row(g), static_cast<int16_t>(g.left + 1), kShadowAttr);
}

void draw_lines(console::Console& con, const BoxGeometry& g, const NoticeLines& lines) {
  for (int k = 1; k <= kLineCount; ++k) {
    // The title is empty when "/0" has no text after it.
    if (lines.line(k).empty()) continue;
    con.write_at(lines.line(k), line_row(g, k), line_column(g, lines, k), kBoxAttr);
  }
}

SavedCells draw_box(console::Console& con, const BoxGeometry& g, const NoticeLines& lines) {
  // Saving comes first; after any drawing it would read the box's own characters.
  SavedCells saved = save_region(con, g);
  draw_frame(con, g);
  draw_shadow(con, g);
  draw_lines(con, g, lines);
  return saved;
}

void restore_region(console::Console& con, const BoxGeometry& g, const SavedCells& saved) {
  for (int16_t row = g.top; row <= region_last_row(g); ++row)
    for (int16_t col = g.left; col <= shadow_column(g); ++col) {
      int16_t code = saved.code[static_cast<size_t>(row)][static_cast<size_t>(col)];
      con.write_at(std::string(1, static_cast<char>(code)), row, col, kPaintAttr);
    }
}

}  // namespace veltis

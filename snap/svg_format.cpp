#include <string>

#include "snap/cell_look.h"
#include "snap/formats.h"

namespace snap {

namespace {

// The cell grid. DejaVu Sans Mono, the usual monospace font, advances 0.602
// em and its box-drawing glyphs reach 0.928 em above the baseline and 0.236
// below it: at this size a glyph fills its cell's width, and the lines of a
// frame meet from one row to the next.
constexpr double kFontSize = 16.61;
// 0.602 of 16.61 is 10.0 to one decimal, so a change of font size needs a new cell width.
constexpr int kCellWidth = 10;
constexpr int kCellHeight = 19;
// 0.928 of 16.61 is about 15.4, which puts the top of a box-drawing glyph at the cell's top edge.
constexpr double kBaseline = 15.4;  // below the cell's top
// The PC's cursor: scan lines 13 and 14 of the adapter's 16.
constexpr double kCursorTop = kCellHeight * 13.0 / 16;
constexpr double kCursorHeight = kCellHeight * 2.0 / 16;
constexpr int kWidth = kCellWidth * console::kCols;
constexpr int kScreenHeight = kCellHeight * console::kRows;
constexpr int kHeadingHeight = kCellHeight + 6;

// std::to_string writes six decimals: 15.4 comes as "15.400000" and leaves as "15.4", 100 comes as
// "100.000000" and leaves as "100". The point stops the trimming before it reaches the zeros of
// the whole part.
std::string number(double value) {
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

// Columns count from 1: column 1 is at 0, column 3 at 20.
std::string cell_x(int col) {
  return std::to_string((col - 1) * kCellWidth);
}

void backgrounds(std::string& out, const console::Screen& screen, int top) {
  for (int row = 1; row <= console::kRows; ++row) {
    const int y = top + (row - 1) * kCellHeight;
    for_each_run(
        screen, row, [](console::Cell c) { return background(c.attr); },
        [&](int first, int last) {
          // Both ends belong to the run: columns 3 to 5 give x 20 and width 30. The colour is read
          // from the first cell, as the run shares it.
          out += "<rect x=\"" + cell_x(first) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
                 std::to_string((last - first + 1) * kCellWidth) + "\" height=\"" +
                 std::to_string(kCellHeight) + "\" class=\"b" +
                 std::to_string(background(screen.cell(row, first).attr)) + "\"/>\n";
        });
  }
}

// What decides how a glyph is drawn; -1 for a cell that shows no glyph.
int glyph_look(console::Cell c, const code_pages::CodePage& page) {
  if (page.glyph_utf8(c.ch) == " ") return -1;
  return c.attr & 0x8F;
}

void glyph_run(std::string& out, const Frame& frame, int row, int first, int last, double y) {
  const console::Screen& screen = frame.screen;
  const uint8_t attr = screen.cell(row, first).attr;
  std::string xs, glyphs;
  for (int col = first; col <= last; ++col) {
    if (col > first) xs.push_back(' ');
    // One x for each cell pins every glyph to its column, even when the viewer's font has another
    // advance.
    xs += cell_x(col);
    glyphs += markup_glyph(screen.cell(row, col).ch, frame.page);
  }
  out += "<text x=\"" + xs + "\" y=\"" + number(y) + "\" class=\"f" +
         std::to_string(foreground(attr)) + (blinks(attr) ? " blink" : "") + "\">" + glyphs +
         "</text>\n";
}

void glyphs(std::string& out, const Frame& frame, int top) {
  const console::Screen& screen = frame.screen;
  const auto look = [&](console::Cell c) { return glyph_look(c, frame.page); };
  for (int row = 1; row <= console::kRows; ++row) {
    const double y = top + (row - 1) * kCellHeight + kBaseline;
    for_each_run(screen, row, look, [&](int first, int last) {
      if (look(screen.cell(row, first)) >= 0) glyph_run(out, frame, row, first, last, y);
    });
  }
}

void cursor(std::string& out, const console::Screen& screen, int top) {
  // An off-screen cursor has no cell to take a colour from, so this must come before the cell is
  // read.
  if (!screen.cursor_visible() || !screen.cursor_on_screen()) return;
  const int row = screen.cursor_row(), col = screen.cursor_col();
  out += "<rect x=\"" + cell_x(col) + "\" y=\"" +
         number(top + (row - 1) * kCellHeight + kCursorTop) + "\" width=\"" +
         std::to_string(kCellWidth) + "\" height=\"" + number(kCursorHeight) + "\" class=\"f" +
         std::to_string(foreground(screen.cell(row, col).attr)) + " cursor\"/>\n";
}

}  // namespace

std::string svg_format(const std::vector<Frame>& frames, bool headed) {
  // Has to equal what the loop below adds to top for each frame, or the last frames would fall
  // outside the viewBox.
  const int frame_height = kScreenHeight + (headed ? kHeadingHeight : 0);
  const int height = frame_height * static_cast<int>(frames.size());
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kWidth) +
         "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(kWidth) +
         " " + std::to_string(height) +
         "\" font-family=\"'DejaVu Sans Mono', monospace\" font-size=\"" + number(kFontSize) +
         "\">\n<style>\n" + look_rules("fill", "fill") + "</style>\n";
  // Headings lie outside the cell grid and get no background rectangles, so the whole picture is
  // first filled with colour 0.
  if (headed) out += "<rect width=\"100%\" height=\"100%\" class=\"b0\"/>\n";
  int top = 0;
  for (const Frame& frame : frames) {
    if (headed) {
      out += "<text x=\"0\" y=\"" + number(top + kBaseline) + "\" class=\"f7\">" +
             markup_text(frame.heading) + "</text>\n";
      top += kHeadingHeight;
    }
    backgrounds(out, frame.screen, top);
    glyphs(out, frame, top);
    cursor(out, frame.screen, top);
    top += kScreenHeight;
  }
  return out += "</svg>\n";
}

}  // namespace snap

#include <optional>

#include "snap/formats.h"

namespace snap {

namespace {

constexpr std::string_view kReset = "\x1b[0m";

// A row as the renderer paints it: the pen changed only where the
// attribute changes; reset at the end, so that nothing runs past the row.
std::string row_in_colour(const Frame& frame, int row, console::ColourMode mode) {
  const console::Screen& screen = frame.screen;
  std::string line;
  std::optional<uint8_t> pen;
  for (int col = 1; col <= console::kCols; ++col) {
    const console::Cell cell = screen.cell(row, col);
    console::append_sgr(line, mode, pen, cell.attr);
    pen = cell.attr;
    line += frame.page.glyph_utf8(cell.ch);
  }
  return line += kReset;
}

}  // namespace

std::string ansi_format(const std::vector<Frame>& frames, bool headed, console::ColourMode mode) {
  std::string out;
  for (const Frame& frame : frames) {
    if (headed) out += frame.heading + "\n";
    for (int row = 1; row <= console::kRows; ++row) out += row_in_colour(frame, row, mode) + "\n";
  }
  return out;
}

}  // namespace snap

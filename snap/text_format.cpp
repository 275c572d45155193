/*
 * Writes each frame as lines of UTF-8, one for each screen row, and maps format names to formats.
 */
#include "snap/formats.h"

namespace snap {

namespace {

std::string row_glyphs(const Frame& frame, int row, bool trim) {
  const console::Screen& screen = frame.screen;
  // Trimming a blank row brings this down to 0, and the row becomes an empty line; rows are never
  // dropped.
  int last = console::kCols;
  if (trim)
    while (last > 0 && frame.page.glyph_utf8(screen.cell(row, last).ch) == " ") --last;
  std::string line;
  for (int col = 1; col <= last; ++col) line += frame.page.glyph_utf8(screen.cell(row, col).ch);
  return line;
}

}  // namespace

std::string text_format(const std::vector<Frame>& frames, bool headed, bool trim) {
  std::string out;
  for (const Frame& frame : frames) {
    if (headed) out += frame.heading + "\n";
    for (int row = 1; row <= console::kRows; ++row) out += row_glyphs(frame, row, trim) + "\n";
  }
  return out;
}

// Names must match exactly, in lower case; others give nullopt.
std::optional<Format> format_named(std::string_view name) {
  if (name == "text") return Format::kText;
  if (name == "ansi") return Format::kAnsi;
  if (name == "svg") return Format::kSvg;
  if (name == "html") return Format::kHtml;
  return std::nullopt;
}

}  // namespace snap

#include <string>

#include "snap/cell_look.h"
#include "snap/formats.h"

namespace snap {

namespace {

// The same cell grid as the picture's (svg_format.cpp): the font's advance
// fills a cell, and rows of 19 pixels let a frame's lines meet. A run's
// background is a block of the row's height, so that the next row's
// background does not cover the foot of a glyph that reaches below it.
constexpr std::string_view kPageRules =
    "body{margin:0;padding:8px;background:#000000;color:#AAAAAA}\n"
    "pre{margin:0 0 8px 0;font:16.61px/19px 'DejaVu Sans Mono',monospace}\n"
    "pre>span{display:inline-block;height:19px;vertical-align:top}\n"
    "p{margin:0;font:14px sans-serif}\n"
    ".cursor{display:inline-block;width:1ch;height:2px;margin-left:-1ch;"
    "vertical-align:-3px;background:currentColor}\n";

bool is_cursor(const console::Screen& screen, int row, int col) {
  return screen.cursor_visible() && screen.cursor_row() == row && screen.cursor_col() == col;
}

// A run of cells of one attribute; a blinking run blinks its glyphs, not
// their background; the cursor stands under its cell's glyph.
void run_span(std::string& out, const Frame& frame, int row, int first, int last) {
  const console::Screen& screen = frame.screen;
  const uint8_t attr = screen.cell(row, first).attr;
  out += "<span class=\"b" + std::to_string(background(attr)) + "\"><span class=\"f" +
         std::to_string(foreground(attr)) + (blinks(attr) ? " blink" : "") + "\">";
  for (int col = first; col <= last; ++col) {
    out += markup_glyph(screen.cell(row, col).ch, frame.page);
    if (is_cursor(screen, row, col)) out += "<span class=\"cursor\"></span>";
  }
  out += "</span></span>";
}

void screen_block(std::string& out, const Frame& frame) {
  const console::Screen& screen = frame.screen;
  out += "<pre>";
  for (int row = 1; row <= console::kRows; ++row) {
    for_each_run(
        screen, row, [](console::Cell c) { return c.attr; },
        [&](int first, int last) { run_span(out, frame, row, first, last); });
    if (row < console::kRows) out += "\n";
  }
  out += "</pre>\n";
}

}  // namespace

std::string html_format(const std::vector<Frame>& frames, bool headed) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
      markup_text(frames.back().heading) + "</title>\n<style>\n" + std::string(kPageRules) +
      look_rules("color", "background-color") + "</style>\n</head>\n<body>\n";
  for (const Frame& frame : frames) {
    if (headed) out += "<p>" + markup_text(frame.heading) + "</p>\n";
    screen_block(out, frame);
  }
  return out += "</body>\n</html>\n";
}

}  // namespace snap

#pragma once
// The whole picture of a terminal, for tests that compare one terminal with
// another: a run on a smaller or larger terminal against the same run on an
// 80 x 25 one, cell by cell, glyph and colours as shown.

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "harness/pty_terminal.h"

namespace e2e {

// A cell as the eye sees it: the glyph, the colours as shown (a default
// colour counts as itself, whatever its value), blink and reverse.
struct SeenCell {
  char32_t glyph = U' ';
  Rgb fg, bg;
  bool fg_default = true, bg_default = true;
  bool blink = false, reverse = false;
  // A default colour is the same whatever value the emulator gives it.
  friend bool operator==(const SeenCell& a, const SeenCell& b) {
    return a.glyph == b.glyph && a.fg_default == b.fg_default && a.bg_default == b.bg_default &&
           (a.fg_default || a.fg == b.fg) && (a.bg_default || a.bg == b.bg) && a.blink == b.blink &&
           a.reverse == b.reverse;
  }
};

inline SeenCell seen(const Cell& cell) {
  return {cell.glyph,         cell.fg.rgb, cell.bg.rgb, cell.fg.is_default,
          cell.bg.is_default, cell.blink,  cell.reverse};
}

inline std::string describe(const SeenCell& c) {
  std::ostringstream out;
  out << "U+" << std::hex << static_cast<uint32_t>(c.glyph) << std::dec << " fg "
      << (c.fg_default ? "default" : "") << (c.fg_default ? Rgb{} : c.fg) << " bg "
      << (c.bg_default ? "default" : "") << (c.bg_default ? Rgb{} : c.bg);
  return out.str();
}

// The 80 x 25 screen of a reference run, and its cursor.
struct Picture {
  std::vector<SeenCell> cells;  // row by row
  Position cursor;
  SeenCell at(int row, int col) const {
    return cells[static_cast<size_t>((row - 1) * 80 + col - 1)];
  }
};

inline Picture picture_of(const PtyTerminal& term) {
  Picture p;
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) p.cells.push_back(seen(term.cell(row, col)));
  p.cursor = term.cursor();
  return p;
}

// Where a terminal smaller than 80 x 25 differs from the part of the
// reference that starts at (top, left): every cell of the terminal, and
// the cursor. "" when it shows exactly that window.
inline std::string window_mismatch(const PtyTerminal& term, const Picture& reference, int top,
                                   int left) {
  const int rows = term.screen().rows(), cols = term.screen().cols();
  for (int row = 1; row <= rows; ++row) {
    for (int col = 1; col <= cols; ++col) {
      const SeenCell want = reference.at(top + row - 1, left + col - 1);
      const SeenCell got = seen(term.cell(row, col));
      if (got != want)
        return "(" + std::to_string(row) + "," + std::to_string(col) + "): " + describe(got) +
               ", expected " + describe(want);
    }
  }
  const Position cursor{reference.cursor.row - top + 1, reference.cursor.col - left + 1};
  if (term.cursor() != cursor) {
    std::ostringstream out;
    out << "cursor " << term.cursor() << ", expected " << cursor;
    return out.str();
  }
  return "";
}

// Where a terminal at least 80 x 25 differs from the reference in the 80 x 25
// area, and the cursor; what lies outside is not looked at. "" when all match.
inline std::string inside_mismatch(const PtyTerminal& term, const Picture& reference) {
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col)
      if (seen(term.cell(row, col)) != reference.at(row, col))
        return "(" + std::to_string(row) + "," + std::to_string(col) +
               "): " + describe(seen(term.cell(row, col))) + ", expected " +
               describe(reference.at(row, col));
  if (term.cursor() != reference.cursor) return "the cursor";
  return "";
}

// Where a terminal at least 80 x 25 differs from the reference in the 80 x 25
// area, or from a default blank outside it. "" when all match.
inline std::string whole_mismatch(const PtyTerminal& term, const Picture& reference) {
  const SeenCell blank{};
  for (int row = 1; row <= term.screen().rows(); ++row) {
    for (int col = 1; col <= term.screen().cols(); ++col) {
      const bool inside = row <= 25 && col <= 80;
      const SeenCell want = inside ? reference.at(row, col) : blank;
      const SeenCell got = seen(term.cell(row, col));
      // Outside the area a blank is a blank in default colours; its
      // foreground does not show.
      const bool same = inside ? got == want : got.glyph == U' ' && got.bg_default && !got.reverse;
      if (!same)
        return "(" + std::to_string(row) + "," + std::to_string(col) + "): " + describe(got) +
               ", expected " + describe(want);
    }
  }
  if (term.cursor() != reference.cursor) {
    std::ostringstream out;
    out << "cursor " << term.cursor() << ", expected " << reference.cursor;
    return out.str();
  }
  return "";
}

// Where the screen's 80 x 25 cells look different from the reference: a
// blank's foreground does not show (an erase under back-colour erase, as
// tmux passes on for an xterm TERM, leaves it at the default). "" when none.
inline std::string visible_mismatch(const PtyTerminal& term, const Picture& reference) {
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      SeenCell got = seen(term.cell(row, col)), want = reference.at(row, col);
      if (got.glyph == U' ' && want.glyph == U' ') got.fg_default = want.fg_default = true;
      if (got != want)
        return "(" + std::to_string(row) + "," + std::to_string(col) + "): " + describe(got) +
               ", expected " + describe(want);
    }
  }
  return term.cursor() == reference.cursor ? "" : "the cursor";
}

// The sizes that the tests run at: the commonest, a tmux pane's, a small
// one, one cell, and a large one.
struct Size {
  int rows, cols;
};
inline constexpr Size kSizes[] = {{24, 80}, {23, 80}, {20, 60}, {1, 1}, {43, 132}};
inline std::string name_of(Size size) {
  return std::to_string(size.cols) + "x" + std::to_string(size.rows);
}

// Where the terminal differs from what it must show of the reference: on a
// smaller terminal the window that holds the reference's cursor, reached
// from the top left by a cursor that went down and right only (as a screen
// clear and a prompt take it); on a larger one the reference, with the
// rest erased or never touched.
inline std::string picture_mismatch(const PtyTerminal& term, const Picture& reference) {
  const int rows = term.screen().rows(), cols = term.screen().cols();
  if (rows >= 25 && cols >= 80) return whole_mismatch(term, reference);
  const int top = std::max(1, reference.cursor.row - std::min(rows, 25) + 1);
  const int left = std::max(1, reference.cursor.col - std::min(cols, 80) + 1);
  return window_mismatch(term, reference, top, left);
}

}  // namespace e2e

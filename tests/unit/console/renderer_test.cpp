#include "console/screen/renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "code_pages/code_page.h"
#include "tests/unit/console/decoded_terminal.h"

namespace console {
namespace {

using testing::DecodedTerminal;
using testing::Pen;

// PC colour number to ANSI colour index, as the colour table lists them.
constexpr int kAnsiIndex[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
constexpr int kVgaRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                             0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                             0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

Pen expected_pen(ColourMode mode, uint8_t attr) {
  int fg = attr & 15, bg = (attr >> 4) & 7;
  bool blink = (attr & 0x80) != 0;
  switch (mode) {
    case ColourMode::kAnsi16:
      return Pen{kAnsiIndex[fg], kAnsiIndex[bg], blink};
    case ColourMode::kTrueColour:
      return Pen{0x1000000 | kVgaRgb[fg], 0x1000000 | kVgaRgb[bg], blink};
    case ColourMode::kMonochrome:
      if (bg == 7 && fg == 0) return Pen{-1, -1, blink, false, true};
      return Pen{-1, -1, blink, fg >= 8, false};
  }
  return {};
}

char32_t expected_glyph(uint8_t code) {
  return code == 0 ? U' ' : code_pages::standard().to_unicode(code);
}

bool is_blank(uint8_t code) {
  return code == 0 || code == 32 || code == 255;
}

// Whether the terminal's cell looks as the model's: a blank shows only its
// background (an erased cell has no foreground of its own).
::testing::AssertionResult looks_like(const testing::TermCell& shown, Cell cell, ColourMode mode) {
  Pen want = expected_pen(mode, cell.attr);
  bool same = shown.ch == expected_glyph(cell.ch) &&
              (is_blank(cell.ch) ? shown.pen.bg == want.bg && shown.pen.reverse == want.reverse
                                 : shown.pen == want);
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "shows U+" << std::hex << static_cast<int>(shown.ch) << " fg " << shown.pen.fg << " bg "
         << shown.pen.bg << ", model has code " << int{cell.ch} << " attr " << int{cell.attr};
}

// A renderer and a terminal of the given size that starts with the shell's
// text in every cell; both erase in the pen's colour, or both do not.
struct Rig {
  explicit Rig(int term_rows = 25, int term_cols = 80, ColourMode colours = ColourMode::kAnsi16,
               bool bce = true, bool repeat = false)
      : Rig(TerminalTraits{.colour = colours, .back_colour_erase = bce, .repeat = repeat},
            term_rows, term_cols) {}
  explicit Rig(const TerminalTraits& traits, int term_rows = 25, int term_cols = 80)
      : renderer(traits),
        term(term_rows, term_cols),
        mode(traits.colour),
        rows(term_rows),
        cols(term_cols) {
    term.bce = traits.back_colour_erase;
    renderer.set_terminal_size(rows, cols);
    renderer.forget();
  }
  // A frame, and the window that it must show: the one that holds the
  // cursor, moved as little as that needs; after a clear, the top-most.
  std::string frame() {
    if (screen.cleared()) window.top = 1;
    std::string out = renderer.frame(screen);
    term.feed(out);
    window = window_following(window, screen.cursor_row(), screen.cursor_col());
    return out;
  }
  // Every cell of the terminal looks as the model's cell in the window
  // from (top, left) has it.
  void expect_window_matches_model(int top, int left) {
    for (int r = 1; r <= std::min(rows, kRows); ++r)
      for (int c = 1; c <= std::min(cols, kCols); ++c)
        ASSERT_TRUE(looks_like(term.at(r, c), screen.cell(top + r - 1, left + c - 1), mode))
            << r << "," << c;
  }
  // Every cell of the terminal that shows the model looks as the model's
  // cell in the window has it.
  void expect_matches_model() { expect_window_matches_model(window.top, window.left); }
  void expect_clean_output() const {
    EXPECT_EQ(term.unknown, 0) << "sequences out of the renderer's repertoire or off the terminal";
    EXPECT_EQ(term.self_wraps, 0) << "the terminal wrapped on its own";
  }
  Screen screen;
  Renderer renderer;
  DecodedTerminal term;
  ColourMode mode;
  int rows, cols;
  Window window = window_for_size(Window{}, rows, cols);  // what the terminal must show
};

int count(const std::string& s, const std::string& what) {
  int n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

TEST(RendererTest, FullScreenPaintIsOneMovePerRowAndOneSgr) {
  Rig rig(25, 80, ColourMode::kAnsi16, false);  // blanks are painted, not erased
  rig.screen.write_at(std::string(kCells, ' '), 1, 1, 0x1F);
  rig.screen.locate(3, 5);
  rig.frame();
  rig.expect_matches_model();
  rig.expect_clean_output();
  EXPECT_EQ(rig.term.cups, kRows + 1);  // each row, as column 80 defers the wrap; then the cursor
  EXPECT_EQ(rig.term.sgrs, 1);
  EXPECT_EQ(rig.term.line_feeds, 0);
  EXPECT_EQ(rig.term.at(1, 1).ch, U' ');  // writing row 25 column 80 did not scroll
  EXPECT_EQ(rig.term.row, 3);
  EXPECT_EQ(rig.term.col, 5);
  EXPECT_TRUE(rig.term.cursor_visible);
}

TEST(RendererTest, UnchangedFrameIsEmpty) {
  Rig rig;
  rig.screen.clear();
  rig.screen.write_at("menu", 2, 2, 0x4E);
  rig.frame();
  EXPECT_EQ(rig.frame(), "");
  rig.screen.write_at("menu", 2, 2, 0x4E);  // the same again
  rig.screen.write_at(" ", 9, 9, 0x07);
  EXPECT_EQ(rig.frame(), "");
  rig.screen.locate(7, 12);
  EXPECT_EQ(rig.frame(), "\x1b[7;12H");  // only the cursor
}

TEST(RendererTest, ContiguousRunIsOneMoveAndSgrOnlyAtChanges) {
  Rig rig;
  rig.screen.clear();
  rig.frame();
  rig.term.cups = rig.term.sgrs = 0;
  rig.screen.write_at("aaaa", 10, 20, 0x1F);
  rig.screen.write_at("bbb", 10, 24, 0x70);
  rig.screen.write_at("aa", 10, 27, 0x1F);
  std::string out = rig.frame();
  rig.expect_matches_model();
  EXPECT_EQ(rig.term.cups, 2);  // to the run, then back to the cursor
  EXPECT_EQ(rig.term.sgrs, 3);
  EXPECT_EQ(out.find("\x1b[?25l"), 0u) << "the cursor is hidden while cells are painted";
  EXPECT_EQ(out.substr(out.size() - 6), "\x1b[?25h");
}

TEST(RendererTest, UntouchedUnknownCellsKeepWhatTheShellLeft) {
  Rig rig;
  rig.screen.write_at("X", 5, 5, 0x07);
  rig.frame();
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c)
      EXPECT_EQ(rig.term.at(r, c).ch, r == 5 && c == 5 ? U'X' : U'S') << r << "," << c;
}

TEST(RendererTest, CellAfterLastColumnGetsAMove) {
  Rig rig;
  rig.screen.clear();
  rig.frame();
  rig.screen.write_at("AB", 1, 80, 0x07);  // column 80, then row 2 column 1
  rig.screen.write_at("Z", 25, 80, 0x07);
  rig.screen.locate(25, 80);
  rig.frame();
  rig.expect_matches_model();
  rig.expect_clean_output();
  EXPECT_EQ(rig.term.line_feeds, 0);
  EXPECT_EQ(rig.term.row, 25);
  EXPECT_EQ(rig.term.col, 80);
  EXPECT_FALSE(rig.term.wrap_pending);
}

TEST(RendererTest, WiderTerminalWritesPastColumnEightyWithoutMoves) {
  Rig rig(30, 100);
  rig.screen.clear();
  rig.frame();
  EXPECT_EQ(rig.term.at(1, 81).ch, U' ') << "the clear erased beyond the model's area";
  rig.term.at(1, 81).ch = U'S';  // the shell writes there meanwhile
  rig.term.cups = 0;
  rig.screen.write_at("AB", 1, 80, 0x07);
  rig.frame();
  rig.expect_matches_model();
  EXPECT_EQ(rig.term.cups, 3);  // row 1, row 2, the cursor
  EXPECT_EQ(rig.term.at(1, 81).ch, U'S') << "columns beyond 80 are never painted";
}

TEST(RendererTest, ScrollsReplayInRowsOneToTwentyFiveOfATallTerminal) {
  Rig rig(40, 80);
  for (int r = 1; r <= 40; ++r)
    for (int c = 1; c <= 80; ++c) rig.term.at(r, c).ch = U'A' + static_cast<char32_t>(r % 26);
  rig.screen.locate(25, 1);
  rig.screen.teletype("one\r\ntwo\r\n");
  std::string out = rig.frame();
  rig.expect_clean_output();
  EXPECT_EQ(count(out, "\x1b[1;25r"), 1);
  EXPECT_EQ(rig.term.line_feeds, 2);
  for (int r = 1; r <= 22; ++r) EXPECT_EQ(rig.term.at(r, 1).ch, U'A' + (r + 2) % 26) << r;
  EXPECT_EQ(rig.term.at(23, 1).ch, U'o');
  EXPECT_EQ(rig.term.at(23, 4).ch, U'A' + 25 % 26) << "the shell's text moved up with the rest";
  EXPECT_EQ(rig.term.at(24, 1).ch, U't');
  for (int c = 4; c <= 80; ++c) EXPECT_EQ(rig.term.at(24, c).ch, U' ');
  for (int r = 26; r <= 40; ++r) EXPECT_EQ(rig.term.at(r, 1).ch, U'A' + r % 26) << r;
  EXPECT_EQ(rig.term.row, 25);
  EXPECT_EQ(rig.term.col, 1);
}

// With back-colour erase the scroll's new row comes blank in the pen's
// colour, so only the character is painted; without it the row shows the
// terminal's default colours and is painted in the model's colour after it.
TEST(RendererTest, ScrollErasesInTheNewRowsColour) {
  for (bool bce : {true, false}) {
    SCOPED_TRACE(bce ? "bce" : "no bce");
    Rig rig(25, 80, ColourMode::kAnsi16, bce);
    rig.screen.write_at(std::string(kCells, ' '), 1, 1, 0x1F);
    rig.screen.locate(25, 1);
    rig.frame();
    rig.screen.teletype("x\r\n");
    std::string out = rig.frame();
    rig.expect_matches_model();
    rig.expect_clean_output();
    EXPECT_EQ(count(out, "x"), 1);
    EXPECT_EQ(rig.term.line_feeds, 1) << "the screen scrolled, not resent";
    EXPECT_LT(out.size(), bce ? 40u : 200u);
    EXPECT_EQ(rig.frame(), "");
  }
}

// A screen painted in one attribute over text: with back-colour erase one
// erase of the part that is ours (ED 1 up to row 25, column 80, or ECH per
// row where the terminal is wider); without it every cell is painted. What
// lies beyond 80 x 25 is the terminal's: a clear erases it in its default
// colours (EL beside each row, ED below them).
TEST(RendererTest, ClearInOneAttributeErasesWhereTheTerminalAllows) {
  struct Case {
    int rows, cols;
    bool bce;
    size_t max_bytes;  // of the clear's frame
    int erases;
  } cases[] = {{25, 80, true, 40, 1},
               {40, 80, true, 60, 2},
               {25, 100, true, 600, 50},
               {24, 70, true, 40, 1},
               {25, 80, false, 3000, 0}};
  for (Case c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.cols) + (c.bce ? " bce" : ""));
    Rig rig(c.rows, c.cols, ColourMode::kAnsi16, c.bce);
    for (int r = 1; r <= kRows; ++r) rig.screen.write_at(std::string(kCols, 'm'), r, 1, 0x4E);
    rig.frame();
    const int erases_before = rig.term.erases;
    rig.screen.write_at(std::string(kCells, ' '), 1, 1, 0x1F);
    rig.screen.locate(1, 1);
    std::string out = rig.frame();
    rig.expect_matches_model();
    rig.expect_clean_output();
    EXPECT_LE(out.size(), c.max_bytes);
    EXPECT_EQ(rig.term.erases - erases_before, c.erases);
    for (int r = 1; r <= c.rows; ++r)
      for (int col = 1; col <= c.cols; ++col) {
        if (r <= kRows && col <= kCols) continue;
        ASSERT_EQ(rig.term.at(r, col).ch, U' ') << r << "," << col;
        ASSERT_EQ(rig.term.at(r, col).pen.bg, -1) << r << "," << col;
      }
    EXPECT_EQ(rig.frame(), "");
  }
}

// Rows that end in blanks after text (a box on a cleared screen, a cleared
// row) erase their tails; a short tail is cheaper painted.
TEST(RendererTest, BlankRowTailsAreErased) {
  std::string sent[2];
  for (bool bce : {true, false}) {
    Rig rig(25, 80, ColourMode::kAnsi16, bce);
    for (int r = 1; r <= kRows; ++r) rig.screen.write_at(std::string(kCols, 'm'), r, 1, 0x4E);
    rig.frame();
    rig.screen.write_at("  box  ", 5, 30, 0x70);
    rig.screen.write_at(std::string(43, ' '), 5, 38, 0x1F);  // the rest of row 5
    rig.screen.write_at(std::string(3, ' '), 6, 78, 0x1F);   // a tail too short to erase
    rig.screen.write_at(std::string(kCols, ' '), 7, 1, 0x07);
    sent[bce] = rig.frame();
    rig.expect_matches_model();
    rig.expect_clean_output();
    EXPECT_EQ(rig.term.erases, bce ? 2 : 0);
  }
  EXPECT_LT(sent[true].size() * 2, sent[false].size());
}

// A screen painted in one colour and then drawn on (a menu after .CLS): one
// erase of the screen, then only what is not blank.
TEST(RendererTest, MostlyBlankFrameIsOneEraseAndThePaintOverIt) {
  std::string sent[2];
  for (bool bce : {true, false}) {
    Rig rig(25, 80, ColourMode::kAnsi16, bce);
    rig.screen.write_at(std::string(kCells, ' '), 1, 1, 0x1F);
    for (int r = 11; r <= 15; ++r) rig.screen.write_at("| item of the menu |", r, 30, 0x1F);
    rig.screen.write_at("##", 12, 50, 0x70);
    rig.screen.locate(17, 46);
    sent[bce] = rig.frame();
    rig.expect_matches_model();
    rig.expect_clean_output();
    EXPECT_EQ(rig.term.erases, bce ? 1 : 0);
    EXPECT_EQ(rig.frame(), "");
  }
  EXPECT_LT(sent[true].size(), 220u) << ::testing::PrintToString(sent[true]);
  EXPECT_LT(sent[true].size() * 4, sent[false].size());
}

// Cells that still show what the shell left are never erased unless the
// model has written them: an erase of their row would wipe that text.
TEST(RendererTest, EraseSparesWhatTheShellLeft) {
  Rig rig;
  rig.screen.write_at(std::string(10, ' '), 3, 71, 0x07);  // the end of a row, the rest untouched
  rig.screen.write_at(std::string(kCols, ' '), 5, 1, 0x07);
  rig.frame();
  rig.expect_clean_output();
  EXPECT_EQ(rig.term.at(3, 70).ch, U'S');
  for (int c = 71; c <= 80; ++c) EXPECT_EQ(rig.term.at(3, c).ch, U' ') << c;
  EXPECT_EQ(rig.term.at(5, 1).ch, U' ');
  EXPECT_EQ(rig.term.at(4, 1).ch, U'S');
  EXPECT_EQ(rig.term.erases, 1) << "row 5 only";
}

// A scroll of a screen full of text, on either kind of terminal: the
// terminal scrolls, and only the new line is sent, never the screen.
TEST(RendererTest, ScrollOfAFullScreenSendsTheNewLineOnly) {
  for (bool bce : {true, false}) {
    SCOPED_TRACE(bce ? "bce" : "no bce");
    Rig rig(25, 80, ColourMode::kAnsi16, bce);
    rig.screen.write_at(std::string(kCells, ' '), 1, 1, 0x1F);
    rig.screen.locate(1, 1);
    for (int i = 1; i <= 30; ++i) rig.screen.teletype("Line " + std::to_string(i) + " of text\r\n");
    rig.screen.teletype("Paused");
    rig.frame();
    const int feeds = rig.term.line_feeds, erases = rig.term.erases;
    rig.screen.teletype("One line more\r\nq");
    std::string out = rig.frame();
    rig.expect_matches_model();
    rig.expect_clean_output();
    EXPECT_EQ(rig.term.line_feeds - feeds, 1);
    EXPECT_EQ(rig.term.erases, erases);
    EXPECT_LT(out.size(), bce ? 60u : 240u) << ::testing::PrintToString(out);
  }
}

// A key echoed at the cursor is the glyph (and its colour, if the pen was
// another): the cursor is neither hidden nor moved for it.
TEST(RendererTest, EchoAtTheCursorIsAFewBytes) {
  Rig rig;
  rig.screen.write_at(std::string(kCells, ' '), 1, 1, 0x1F);
  rig.screen.write_at("Enter Choice: ", 20, 30, 0x1F);
  rig.screen.write_at("menu", 10, 30, 0x70);  // the pen is left in another colour
  rig.screen.locate(20, 44);
  rig.frame();
  rig.screen.teletype("1");
  std::string out = rig.frame();
  rig.expect_matches_model();
  EXPECT_LT(out.size(), 20u) << out;
  EXPECT_EQ(out.find("\x1b[?25"), std::string::npos);
  EXPECT_EQ(rig.term.row, 20);
  EXPECT_EQ(rig.term.col, 45);
}

// The terminal shows the window of the model that holds the cursor: row 25
// on a 24-row terminal is its last row, with row 1 out of view.
TEST(RendererTest, SmallerTerminalShowsTheWindowThatHoldsTheCursor) {
  Rig rig(24, 60);
  rig.screen.clear();
  rig.screen.write_at(std::string(kCols, 'q'), 25, 1, 0x2A);
  rig.screen.write_at(std::string(kCols, 'w'), 24, 1, 0x2A);
  rig.screen.locate(25, 1);
  rig.frame();
  rig.expect_window_matches_model(2, 1);
  rig.expect_clean_output();
  EXPECT_TRUE(rig.term.cursor_visible);
  EXPECT_EQ(rig.term.row, 24);
  EXPECT_EQ(rig.term.col, 1);
  EXPECT_EQ(rig.frame(), "");

  // Grown, the terminal is erased and shows all of the model it can.
  Rig grown(25, 80);
  grown.renderer = rig.renderer;
  grown.screen = rig.screen;
  grown.renderer.set_terminal_size(25, 80);
  grown.term.feed(grown.renderer.resized());
  grown.frame();
  grown.expect_clean_output();
  grown.expect_window_matches_model(1, 1);
  EXPECT_TRUE(grown.term.cursor_visible);
}

// A move by rows scrolls the terminal (SU or SD within the region), so
// that what the shell left moves along, and paints only what came into
// view; a move by columns repaints the window. Never further than needed.
TEST(RendererTest, WindowMovesByRowsScrollingAndByColumnsRepainting) {
  Rig rig(24, 60);
  rig.screen.clear();
  rig.screen.write_at("top row", 1, 1, 0x1F);
  rig.screen.write_at("bottom row", 25, 1, 0x1F);
  rig.screen.write_at("far right", 12, 70, 0x4E);
  rig.frame();
  rig.expect_window_matches_model(1, 1);

  rig.screen.locate(25, 3);
  const std::string down = rig.frame();
  EXPECT_NE(down.find("\x1b[1S"), std::string::npos) << down;
  EXPECT_LT(down.size(), 120u) << "one scroll and one row painted";
  rig.expect_window_matches_model(2, 1);

  rig.screen.locate(1, 1);
  const std::string up = rig.frame();
  EXPECT_NE(up.find("\x1b[1T"), std::string::npos) << up;
  rig.expect_window_matches_model(1, 1);

  rig.screen.locate(12, 78);
  rig.frame();
  rig.expect_window_matches_model(1, 19);
  EXPECT_EQ(rig.term.at(12, 52).ch, U'f');
  EXPECT_EQ(rig.term.row, 12);
  EXPECT_EQ(rig.term.col, 60);
  rig.expect_clean_output();
}

// After a screen clear the window is the top-most that holds the cursor,
// not the one left by the last screen: a new screen's title is in view.
TEST(RendererTest, AfterAClearTheWindowIsTheTopMostThatHoldsTheCursor) {
  for (const int cursor_row : {20, 24, 25}) {
    SCOPED_TRACE(cursor_row);
    Rig rig(24, 80);
    rig.screen.write_at("below", 25, 1, 0x07);
    rig.screen.locate(25, 1);
    rig.frame();
    EXPECT_EQ(rig.term.at(24, 1).ch, U'b') << "model row 25 on the last row";
    rig.screen.write_at(std::string(kCells, ' '), 1, 1, 0x1F);
    rig.screen.write_at("TITLE", 1, 30, 0x1F);
    rig.screen.locate(cursor_row, 40);
    rig.frame();
    const int top = cursor_row == 25 ? 2 : 1;
    rig.expect_window_matches_model(top, 1);
    EXPECT_EQ(rig.term.at(1, 30).ch, top == 1 ? U'T' : U' ');
    rig.expect_clean_output();
  }
}

// Down to one cell, wherever the cursor goes: the cell under the cursor.
TEST(RendererTest, OneCellTerminal) {
  Rig rig(1, 1);
  rig.screen.clear();
  rig.screen.write_at("abc", 25, 78, 0x1F);
  for (const auto& [row, col] : {std::pair{1, 1}, {25, 78}, {25, 80}, {3, 40}, {25, 79}}) {
    rig.screen.locate(row, col);
    rig.frame();
    EXPECT_EQ(rig.term.at(1, 1).ch, static_cast<char32_t>(rig.screen.cell(row, col).ch))
        << row << "," << col;
  }
  rig.screen.locate(25, 80);
  rig.screen.teletype("x\ny");
  rig.frame();
  EXPECT_EQ(rig.term.at(1, 1).ch, U' ');
  rig.expect_clean_output();
}

// On a shorter terminal a scroll brings row 25 of the model, never shown,
// into view: it is painted though nothing wrote it since.
TEST(RendererTest, ScrollOnAShorterTerminalShowsTheRowThatDidNotFit) {
  Rig rig(24, 80);
  rig.screen.write_at("menu", 25, 1, 0x1F);
  rig.frame();
  rig.renderer.forget();  // a child ran meanwhile
  rig.screen.locate(25, 1);
  rig.screen.teletype("\n");
  rig.frame();
  EXPECT_EQ(rig.term.at(23, 1).ch, U'm');
  EXPECT_EQ(rig.term.at(23, 4).ch, U'u');
  EXPECT_EQ(rig.term.at(22, 1).ch, U'S');
}

// After a resize the terminal is erased, what the shell left inside the
// model's area with the rest, and the cells the program wrote come back.
TEST(RendererTest, ResizedErasesAndSendsKnownCellsOnly) {
  Rig rig;
  rig.screen.write_at("Hi", 4, 4, 0x0E);
  rig.frame();
  DecodedTerminal reflowed(25, 80);
  reflowed.feed(rig.renderer.resized());
  reflowed.feed(rig.renderer.frame(rig.screen));
  EXPECT_EQ(reflowed.at(4, 4).ch, U'H');
  EXPECT_EQ(reflowed.at(4, 5).ch, U'i');
  EXPECT_EQ(reflowed.at(4, 6).ch, U' ');
  EXPECT_EQ(reflowed.at(1, 1).ch, U' ');
  EXPECT_EQ(reflowed.at(1, 1).pen, Pen{});
}

// A larger terminal: outside the 80 x 25 area nothing takes the program's
// colours; a screen clear erases it in the default colours, and a scroll
// under back-colour erase leaves row 25's further columns default too.
TEST(RendererTest, LargerTerminalKeepsTheColoursInside) {
  Rig rig(43, 132);
  rig.screen.write_at(std::string(kCells, ' '), 1, 1, 0x1F);
  rig.frame();
  for (const auto& [row, col] : {std::pair{1, 81}, {25, 132}, {26, 1}, {43, 132}})
    EXPECT_EQ(rig.term.at(row, col).ch, U' ') << row << "," << col << ": erased";
  rig.screen.locate(25, 1);
  rig.screen.teletype("scrolls\n");
  rig.frame();
  rig.expect_matches_model();
  for (int row = 1; row <= 43; ++row)
    for (int col = row <= 25 ? 81 : 1; col <= 132; ++col)
      ASSERT_EQ(rig.term.at(row, col).pen.bg, -1) << row << "," << col;
  rig.expect_clean_output();
}

// Where the terminal repeats, a run of one character in one attribute goes
// as the character and REP: a box's frame, its shadow, blanks painted
// where there is no back-colour erase. Short runs, and cells showing what
// the shell left, are written as characters.
// Whether every REP in bytes follows a character of ASCII: terminals that
// repeat do not all repeat one outside it (tmux drops the repeats).
bool repeats_only_ascii(const std::string& bytes) {
  for (size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
    size_t end = at + 2;
    while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') ++end;
    if (end < bytes.size() && bytes[end] == 'b' &&
        (at == 0 || static_cast<unsigned char>(bytes[at - 1]) >= 0x80 || bytes[at - 1] < 0x20))
      return false;
  }
  return true;
}

TEST(RendererTest, RunsOfOneAsciiCellGoAsRepeats) {
  for (bool bce : {true, false}) {
    SCOPED_TRACE(bce ? "bce" : "no bce");
    Rig plain(25, 80, ColourMode::kAnsi16, bce, false), rep(25, 80, ColourMode::kAnsi16, bce, true);
    for (Rig* rig : {&plain, &rep}) {
      rig->screen.write_at(std::string(kCells, ' '), 1, 1, 0x1F);
      rig->screen.write_at("+" + std::string(40, '-') + "+", 8, 20, 0x1F);
      rig->screen.write_at(std::string(42, '='), 9, 22, 0x70);
      rig->screen.write_at("ab", 10, 5, 0x1F);
      rig->screen.locate(12, 1);
    }
    const std::string without = plain.frame(), with = rep.frame();
    rep.expect_matches_model();
    rep.expect_clean_output();
    EXPECT_GE(rep.term.repeats, 2);
    EXPECT_LT(with.size(), without.size() * 2 / (bce ? 3 : 10))
        << with.size() << " against " << without.size();
  }
  Rig rig(25, 80, ColourMode::kAnsi16, true, true);
  rig.screen.write_at("xxxxx", 3, 1, 0x07);  // the rest of the row is the shell's
  rig.frame();
  rig.expect_clean_output();
  EXPECT_EQ(rig.term.at(3, 6).ch, U'S');
  EXPECT_EQ(rig.term.at(3, 5).ch, U'x');
}

// A box's lines and a shadow's blocks go as their characters, never as REP.
TEST(RendererTest, NoRepeatOutsideAscii) {
  Rig rig(25, 80, ColourMode::kAnsi16, false, true);
  rig.screen.write_at(std::string(kCells, ' '), 1, 1, 0x1F);
  rig.frame();
  rig.screen.write_at("\xda" + std::string(40, '\xc4') + "\xbf", 8, 20, 0x1F);
  rig.screen.write_at(std::string(42, '\xdb'), 9, 22, 0x70);
  rig.screen.write_at(std::string(30, '-'), 10, 22, 0x70);
  const int repeats_before = rig.term.repeats;
  const std::string out = rig.frame();
  rig.expect_matches_model();
  rig.expect_clean_output();
  EXPECT_EQ(rig.term.repeats - repeats_before, 1) << "the dashes alone";
  EXPECT_TRUE(repeats_only_ascii(out));
}

// The end of a run through a screen clear is one erase in the terminal's
// own colours, the cursor where the model has it.
TEST(RendererTest, AnEndThroughAClearErasesInTheTerminalsColours) {
  Rig rig;
  rig.screen.write_at(std::string(kCells, ' '), 1, 1, 0x1F);
  rig.screen.write_at("menu", 5, 5, 0x1F);
  rig.frame();
  rig.screen.write_at(std::string(kCells, ' '), 1, 1, 0x1F);
  rig.screen.locate(7, 9);
  const std::string erased = rig.renderer.erased_end(rig.screen);
  EXPECT_EQ(erased.find("44"), std::string::npos) << "no paint in the program's colours";
  rig.term.feed(erased);
  EXPECT_EQ(rig.term.at(5, 5).ch, U' ');
  EXPECT_EQ(rig.term.at(5, 5).pen, Pen{});
  EXPECT_EQ(rig.term.row, 7);
  EXPECT_EQ(rig.term.col, 9);
}

TEST(RendererTest, ForgetSendsCellsWhenNextWrittenWhateverTheModelHeld) {
  Rig rig;
  rig.screen.write_at("A", 1, 1, 0x07);
  rig.frame();
  rig.screen.write_at("A", 1, 1, 0x07);
  EXPECT_EQ(count(rig.renderer.frame(rig.screen), "A"), 0);
  rig.renderer.forget();
  std::string nothing_written = rig.renderer.frame(rig.screen);
  EXPECT_EQ(count(nothing_written, "A"), 0) << "nothing is repainted unasked";
  rig.screen.write_at("A", 1, 1, 0x07);
  EXPECT_EQ(count(rig.renderer.frame(rig.screen), "A"), 1);
}

TEST(RendererTest, BellsAndCursor) {
  Rig rig;
  rig.screen.clear();
  rig.frame();
  rig.screen.teletype("\a\a");
  EXPECT_EQ(rig.frame(), "\a\a");
  rig.screen.set_cursor_visible(false);
  rig.frame();
  EXPECT_FALSE(rig.term.cursor_visible);
  EXPECT_EQ(rig.frame(), "");
  rig.screen.set_cursor_visible(true);
  rig.screen.locate(30, 1);  // off the screen
  rig.frame();
  EXPECT_FALSE(rig.term.cursor_visible);
  rig.screen.locate(2, 2);
  rig.frame();
  EXPECT_TRUE(rig.term.cursor_visible);
  EXPECT_EQ(rig.term.row, 2);
}

TEST(RendererTest, GlyphsAreTheCodePagesInUtf8) {
  Rig rig;
  rig.screen.write_at(std::string("\x00\xC4\xDB\x0D\x0A\x7F", 6), 1, 1, 0x07);
  rig.frame();
  EXPECT_EQ(rig.term.at(1, 1).ch, U' ');
  EXPECT_EQ(rig.term.at(1, 2).ch, U'\u2500');
  EXPECT_EQ(rig.term.at(1, 3).ch, U'\u2588');
  EXPECT_EQ(rig.term.at(1, 4).ch, U'\u266A');
  EXPECT_EQ(rig.term.at(1, 5).ch, U'\u25D9');
  EXPECT_EQ(rig.term.at(1, 6).ch, U'\u2302');
  rig.expect_clean_output();
}

bool all_ascii(const std::string& bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A box of double and single lines, a shade, a full block, accented letters
// and a symbol, as a terminal without UTF-8 is sent them.
void write_glyph_sample(Screen& screen) {
  screen.write_at("\xc9\xcd\xbb\xda\xc4\xbf\xb1\xdb\x82\x90\x01ok", 1, 1, 0x1E);
  screen.write_at("\xdb\xdb", 2, 1, 0x0E);  // a yellow block: a brown blank
  screen.write_at("\xdb", 2, 3, 0x00);      // a black block
  screen.locate(5, 1);
}

// xterm's set (ESC ( 0, no solid block): the lines through it, double ones
// drawn single, the block as a blank in its colour, the rest ASCII; the set
// off again at the end of each frame.
TEST(RendererTest, AlternateSetDrawsTheLines) {
  const TerminalTraits traits{
      .glyphs = GlyphMode::kAlternateSet,
      .alternate_set = {"``aaffggjjkkllmmnnqqttuuvvwwxx", "\x1b(0", "\x1b(B", ""}};
  Rig rig(traits);
  write_glyph_sample(rig.screen);
  const std::string out = rig.frame();
  rig.expect_clean_output();
  EXPECT_TRUE(all_ascii(out));
  EXPECT_EQ(rig.term.non_ascii, 0);
  const std::u32string want = U"┌─┐┌─┐▒ eEoo";
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_EQ(rig.term.at(1, static_cast<int>(i) + 1).ch, want[i]) << i;
  EXPECT_EQ(rig.term.at(1, 8).pen.bg, 3) << "yellow on blue: the block a brown blank";
  EXPECT_EQ(rig.term.at(2, 1).pen.bg, 3);
  EXPECT_EQ(rig.term.at(2, 3).pen.bg, 0);
  EXPECT_EQ(rig.term.charset_switches, 2) << "on for the lines and the shade, then off";
  rig.term.feed("q");
  EXPECT_EQ(rig.term.at(5, 1).ch, U'q') << "the set is off after the frame";
  rig.screen.write_at("\xc4", 3, 1, 0x07);
  rig.frame();
  EXPECT_EQ(rig.term.at(3, 1).ch, U'─');
  EXPECT_EQ(rig.term.charset_switches, 4);
}

// The SO / SI form (linux, screen, tmux) with its enable string, sent once
// after the terminal is taken; their set's solid block is not used (tmux
// and screen do not show it as one).
TEST(RendererTest, AlternateSetByShiftIsEnabledOnce) {
  const TerminalTraits traits{
      .glyphs = GlyphMode::kAlternateSet,
      .alternate_set = {"00aajjkkllmmqqxx", "\x0e", "\x0f", "\x1b(B\x1b)0"}};
  Rig rig(traits);
  write_glyph_sample(rig.screen);
  const std::string first = rig.frame();
  EXPECT_EQ(count(first, "\x1b)0"), 1);
  EXPECT_EQ(rig.term.at(1, 8).ch, U' ');
  EXPECT_EQ(rig.term.at(1, 8).pen.bg, 3);
  rig.screen.write_at("\xcd", 3, 1, 0x07);
  const std::string second = rig.frame();
  EXPECT_EQ(count(second, "\x1b)0"), 0);
  EXPECT_EQ(second.find('\x0e') < second.find('\x0f'), true);
  EXPECT_EQ(rig.term.at(3, 1).ch, U'─');
  rig.renderer.forget();  // a child may have changed the sets
  rig.screen.write_at("\xcd", 3, 2, 0x07);
  EXPECT_EQ(count(rig.frame(), "\x1b)0"), 1);
  rig.expect_clean_output();
}

// ASCII alone: look-alikes; the block a blank in its colour, or in reverse
// video without colour.
TEST(RendererTest, AsciiGlyphsAreLookAlikes) {
  for (ColourMode mode : {ColourMode::kAnsi16, ColourMode::kMonochrome}) {
    Rig rig(TerminalTraits{.colour = mode, .glyphs = GlyphMode::kAscii});
    write_glyph_sample(rig.screen);
    const std::string out = rig.frame();
    rig.expect_clean_output();
    EXPECT_TRUE(all_ascii(out));
    EXPECT_EQ(rig.term.charset_switches, 0);
    const std::u32string want = U"+=++-+% eEook";
    for (size_t i = 0; i < want.size(); ++i)
      EXPECT_EQ(rig.term.at(1, static_cast<int>(i) + 1).ch, want[i]) << i;
    if (mode == ColourMode::kMonochrome) {
      EXPECT_TRUE(rig.term.at(2, 1).pen.reverse);
      EXPECT_FALSE(rig.term.at(2, 3).pen.reverse);
    } else {
      EXPECT_EQ(rig.term.at(2, 1).pen.bg, 3);
    }
  }
}

class ColourModeTest : public ::testing::TestWithParam<ColourMode> {};

// Every attribute after every kind of predecessor: the pen changes only by
// what differs, and still ends up right.
TEST_P(ColourModeTest, EveryAttributeShowsItsColours) {
  Rig rig(25, 80, GetParam());
  rig.screen.clear();
  std::mt19937 random(7);
  for (int attr = 0; attr < 256; ++attr) {
    int index = attr * 3;
    rig.screen.write_at("#", index / kCols + 1, index % kCols + 1, static_cast<uint8_t>(attr));
    uint8_t next = static_cast<uint8_t>(random());
    rig.screen.write_at("*", (index + 1) / kCols + 1, (index + 1) % kCols + 1, next);
  }
  rig.frame();
  rig.expect_matches_model();
  rig.expect_clean_output();
}

std::string mode_name(const ::testing::TestParamInfo<ColourMode>& param) {
  static const char* const kNames[] = {"Ansi16", "TrueColour", "Monochrome"};
  return kNames[static_cast<int>(param.param)];
}

INSTANTIATE_TEST_SUITE_P(Modes, ColourModeTest,
                         ::testing::Values(ColourMode::kAnsi16, ColourMode::kTrueColour,
                                           ColourMode::kMonochrome),
                         mode_name);

TEST(RendererTest, SgrForms) {
  struct Case {
    ColourMode mode;
    uint8_t attr;
    const char* sgr;  // from an unknown pen
  } cases[] = {
      {ColourMode::kAnsi16, 0x07, "\x1b[0;37;40m"},
      {ColourMode::kAnsi16, 0x1E, "\x1b[0;93;44m"},
      {ColourMode::kAnsi16, 0x8C, "\x1b[0;91;40;5m"},
      {ColourMode::kTrueColour, 0x16, "\x1b[0;38;2;170;85;0;48;2;0;0;170m"},
      {ColourMode::kMonochrome, 0x70, "\x1b[0;7m"},
      {ColourMode::kMonochrome, 0x1F, "\x1b[0;1m"},
      {ColourMode::kMonochrome, 0x17, "\x1b[0m"},
      {ColourMode::kMonochrome, 0xF0, "\x1b[0;7;5m"},
  };
  for (const Case& c : cases) {
    std::string out;
    append_sgr(out, c.mode, std::nullopt, c.attr);
    EXPECT_EQ(out, c.sgr) << int{c.attr};
  }
  std::string out;
  append_sgr(out, ColourMode::kMonochrome, 0x07, 0x17);
  EXPECT_EQ(out, "") << "attributes that look the same in monochrome need no change";
}

TEST(RendererTest, ColourModeFromEnvironment) {
  struct Case {
    const char* colorterm;
    const char* no_color;
    ColourMode mode;
  } cases[] = {
      {nullptr, nullptr, ColourMode::kAnsi16},     {"truecolor", nullptr, ColourMode::kTrueColour},
      {"24bit", "", ColourMode::kTrueColour},      {"256", nullptr, ColourMode::kAnsi16},
      {"truecolor", "1", ColourMode::kMonochrome}, {nullptr, "yes", ColourMode::kMonochrome},
  };
  for (const Case& c : cases)
    EXPECT_EQ(colour_mode_from(c.colorterm, c.no_color), c.mode)
        << (c.colorterm ? c.colorterm : "null") << " / " << (c.no_color ? c.no_color : "null");
}

TEST(RendererTest, RestorePutsTheCursorBackAfterTheRegionReset) {
  Rig rig(40, 80);
  rig.screen.locate(25, 1);
  rig.screen.teletype("\n");
  rig.frame();
  rig.screen.locate(12, 30);
  std::string out = rig.renderer.restore(rig.screen);
  rig.term.feed(out);
  EXPECT_EQ(out.rfind("\x1b[r"), out.find("\x1b[0m") + 4);
  EXPECT_EQ(rig.term.row, 12);
  EXPECT_EQ(rig.term.col, 30);
  EXPECT_TRUE(rig.term.cursor_visible);
  EXPECT_EQ(rig.term.pen, Pen{});
  rig.screen.locate(30, 90);
  rig.term.feed(rig.renderer.restore(rig.screen));
  EXPECT_EQ(rig.term.row, 25);
  EXPECT_EQ(rig.term.col, 80);
}

// Random work between frames on terminals of several sizes: after every
// frame the terminal shows the model, with no stray wrap or sequence.
TEST(RendererTest, TerminalFollowsTheModelThroughRandomWork) {
  struct Size {
    int rows, cols;
    ColourMode mode;
    bool bce;
  } sizes[] = {{25, 80, ColourMode::kAnsi16, true},  {40, 100, ColourMode::kTrueColour, true},
               {24, 80, ColourMode::kAnsi16, true},  {20, 60, ColourMode::kMonochrome, true},
               {25, 80, ColourMode::kAnsi16, false}, {30, 90, ColourMode::kAnsi16, false},
               {23, 70, ColourMode::kAnsi16, false}, {1, 1, ColourMode::kAnsi16, true},
               {43, 132, ColourMode::kAnsi16, true}};
  for (size_t which = 0; which < std::size(sizes); ++which) {
    const Size size = sizes[which];
    // Every other size where the terminal repeats as well.
    Rig rig(size.rows, size.cols, size.mode, size.bce, which % 2 == 1);
    std::mt19937 random(size.rows * 1000 + size.cols);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    rig.screen.clear();
    for (int frame = 0; frame < 200; ++frame) {
      for (int step = pick(4); step >= 0; --step) {
        std::string text(static_cast<size_t>(pick(120)), ' ');
        for (char& ch : text) ch = static_cast<char>(pick(256));
        switch (pick(5)) {
          case 4:  // blanks, as clears and boxes leave them
            rig.screen.write_at(std::string(static_cast<size_t>(pick(kCells)), ' '), pick(25) + 1,
                                1, static_cast<uint8_t>(pick(256)));
            break;
          case 0:
            rig.screen.write_at(text, pick(25) + 1, pick(80) + 1, static_cast<uint8_t>(pick(256)));
            break;
          case 1:
            rig.screen.teletype(text);
            break;
          case 2:
            rig.screen.locate(pick(27) + 1, pick(82) + 1);
            break;
          default:
            rig.screen.teletype(std::string(static_cast<size_t>(pick(30)), '\n'));
        }
      }
      rig.frame();
      SCOPED_TRACE(std::to_string(size.rows) + "x" + std::to_string(size.cols) +
                   (size.bce ? " bce" : "") + " frame " + std::to_string(frame));
      rig.expect_matches_model();
      rig.expect_clean_output();
      ASSERT_EQ(rig.renderer.frame(rig.screen).find_first_not_of("\x1b[0123456789;H"),
                std::string::npos)
          << "a second frame has nothing but the cursor to do";
    }
  }
}

}  // namespace
}  // namespace console

#include "console/console.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/test_console.h"

namespace console {
namespace {

TEST(Console, WriteAtUsesTheLowEightBitsOfTheAttribute) {
  TestConsole t;
  // 287 is 256 + 31, so the low eight bits leave 31.
  t.console().write_at("x", 1, 1, 287);
  EXPECT_EQ(t.screen().cell(1, 1).attr, 31);
}

TEST(Console, ReadCellLeavesTheCursor) {
  TestConsole t;
  t.console().write_at("\xc4", 7, 7, 7);
  // Moves the cursor away from the written cell, so a read that moved it to row 7 would be
  // noticed.
  t.console().locate(3, 4);
  EXPECT_EQ(t.console().read_cell(7, 7), 196);
  EXPECT_EQ(t.screen().cursor_row(), 3);
  EXPECT_EQ(t.screen().cursor_col(), 4);
}

TEST(Console, StreamOutputToScreenAndToARedirectedOutput) {
  TestConsole t;
  t.console().stream_output_line("");
  EXPECT_EQ(t.output(), "\r\n");
  EXPECT_EQ(t.screen().cursor_row(), 2);
  // From here on the text still reaches the output, but the screen must stay as it was.
  t.backend().output_to_screen = false;
  t.console().stream_output("abc");
  EXPECT_EQ(t.output(), "\r\nabc");
  EXPECT_EQ(t.screen().cell(2, 1).ch, ' ');
}

// A report never reaches the screen, even when standard output is the screen.
TEST(Console, ReportsGoToTheirStreamsAsTheyStand) {
  TestConsole t;
  t.console().report_output("a.ini:1: warning: x\n");
  t.console().report_error("unknown option\n");
  EXPECT_EQ(t.output(), "a.ini:1: warning: x\n");
  EXPECT_EQ(t.backend().errors, "unknown option\n");
  EXPECT_EQ(t.screen().cell(1, 1).ch, ' ');
  EXPECT_EQ(t.backend().presents, 0);
}

TEST(Console, LineInputEchoesEditsAndEndsWithCrLf) {
  TestConsole t;
  // Starts on the bottom row so that the line end has to scroll the screen.
  t.console().locate(25, 1);
  // Both backspace and DEL erase: "abx" becomes "ab", then "a", and the "c" makes "ac". The
  // literal is split because "c" would be read as a hex digit of the escape.
  t.type(
      "abx\b\x7f"
      "c\r");
  std::string line;
  ProgramEnd end = t.run([&](Console& c) { line = c.keyboard_line_input(); });
  EXPECT_FALSE(end.by_break);
  EXPECT_EQ(line, "ac");
  // The output receives just the final line end; the echo of the keys is seen on the screen alone.
  EXPECT_EQ(t.output(), "\r\n");
  // Row 25 scrolled up: the echo is on row 24, the cursor at column 1 of row 25.
  EXPECT_EQ(t.row_text(24).substr(0, 3), "ac ");
  EXPECT_EQ(t.screen().cursor_row(), 25);
  EXPECT_EQ(t.screen().cursor_col(), 1);
}

TEST(Console, LineInputRefusesPast127WithABell) {
  TestConsole t;
  // Of 130 characters 127 fit, so 3 are refused with a bell each. Enter must still be taken when
  // the line is full.
  t.type(std::string(130, 'q') + "\r");
  std::string line;
  t.run([&](Console& c) { line = c.keyboard_line_input(); });
  EXPECT_EQ(line.size(), 127u);
  EXPECT_EQ(t.backend().bells, 3);
}

TEST(Console, LineInputShowsControlCharactersAsCaret) {
  TestConsole t;
  // The control character takes two columns on the screen but is one character of the line, so two
  // backspaces must clear all three columns.
  t.type("\x01z\b\b\r");
  std::string line;
  t.run([&](Console& c) { line = c.keyboard_line_input(); });
  EXPECT_EQ(line, "");
  EXPECT_EQ(t.row_text(1).substr(0, 3), "   ");
}

TEST(Console, LineInputEndsAtTheEndOfInput) {
  TestConsole t;
  // No Enter follows, so the end of the input has to finish the line and keep what was typed.
  t.type("ab");
  std::string line;
  ProgramEnd end = t.run([&](Console& c) { line = c.keyboard_line_input(); });
  EXPECT_FALSE(end.by_break);
  EXPECT_EQ(line, "ab");
}

TEST(Console, KeyWaitAtEndOfInputEndsAsTheBreakKey) {
  TestConsole t;
  ProgramEnd end = t.run([](Console& c) {
    while (c.key_poll() == 0) c.wait_for_key();
    // Reached only if a key arrives, which cannot happen here. Leaving this way would make
    // by_break false and fail the test.
    c.exit_with_code(9);
  });
  EXPECT_TRUE(end.by_break);
}

TEST(Console, ExtendedKeysFromBytes) {
  TestConsole t;
  // The length is given because the text contains zero bytes. A zero byte and the one after it
  // form one extended key, so the five bytes are three keys.
  t.type(std::string("a\0;\0H", 5));
  EXPECT_EQ(t.console().key_poll(), 'a');
  EXPECT_EQ(t.console().key_poll(), key::kF1);
  EXPECT_EQ(t.console().key_poll(), key::kUp);
  EXPECT_EQ(t.console().key_poll(), 0);
}

TEST(Console, ExitWithCodeKeepsTheLowEightBits) {
  TestConsole t;
  // 259 is 256 + 3, so the code that arrives is 3.
  ProgramEnd end = t.run([](Console& c) { c.exit_with_code(259); });
  EXPECT_EQ(end.code, 3);
  EXPECT_FALSE(end.by_break);
}

TEST(Console, QueueingAnEmptyTextDoesNothing) {
  TestConsole t;
  t.console().queue_keystrokes("");
  t.console().queue_keystrokes("DIR\r");
  // A fatal check, since the next line indexes the first entry.
  ASSERT_EQ(t.backend().queued.size(), 1u);
  EXPECT_EQ(t.backend().queued[0], "DIR\r");
}

// The terminal is taken once, by the first operation that needs it; nothing
// that a program with redirected output does takes it.
TEST(Console, TheFirstOperationThatNeedsTheTerminalTakesIt) {
  TestConsole t;
  // Must come before the first operation, as output that goes to the screen could need the
  // terminal at once.
  t.backend().output_to_screen = false;
  t.console().stream_output("text");
  t.console().report_error("error\n");
  t.console().read_cell(1, 1);
  t.console().flush();
  EXPECT_EQ(t.backend().takes, 0);
  EXPECT_EQ(t.backend().presents, 0);
  t.console().write_at("x", 1, 1, 7);
  t.console().locate(2, 2);
  t.console().flush();
  // Two drawing operations and one flush: the terminal is taken at the first of them, not again at
  // the second, and the screen is presented once.
  EXPECT_EQ(t.backend().takes, 1);
  EXPECT_EQ(t.backend().presents, 1);
}

// Before the terminal has said where its cursor stood, the operations are
// held: a frame goes out without the answer when nothing placed from that
// cursor shows (a clear, then all placed by position), and waits for it
// otherwise; either way the model ends as it would with the answer at once.
TEST(Console, OnlyAFrameThatShowsWhatTheStartCursorPlacedWaitsForIt) {
  const std::string blanks(kCells, ' ');
  struct Case {
    const char* name;
    std::function<void(Console&)> run;
    int waits;
  };
  const Case cases[] = {
      {"a clear, then cells and the cursor by position",
       [](Console& c) {
         c.clear_screen();
         c.write_at("menu", 10, 30, 0x1F);
         c.locate(17, 40);
       },
       0},
      {"an empty line first, then every cell written blank and a locate",
       [&](Console& c) {
         c.stream_output_line("");
         c.stream_output_line("gone \a");
         c.write_at(blanks, 1, 1, 0x1F);
         c.write_at("menu", 10, 30, 0x1F);
         c.locate(17, 40);
         c.stream_output("2");  // from a cursor placed by position
       },
       0},
      {"a clear, then text at the cursor it placed",
       [](Console& c) {
         c.clear_screen();
         c.stream_output_line("top");
       },
       0},
      {"a text line", [](Console& c) { c.stream_output_line("text"); }, 1},
      {"every cell blank, but the cursor where the text left it",
       [&](Console& c) {
         c.stream_output_line("");
         c.write_at(blanks, 1, 1, 0x1F);
         c.stream_output_line("after");
       },
       1},
      {"by position, with no clear: over what the shell left",
       [](Console& c) {
         c.write_at("x", 3, 3, 7);
         c.locate(5, 5);
       },
       1},
      {"a clear, then lines that scroll from a cursor placed by position",
       [&](Console& c) {
         c.clear_screen();
         c.locate(25, 1);
         c.stream_output_line("scrolls");
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestConsole held, at_once;
    held.backend().asks_start = true;
    held.backend().start_row = 24, held.backend().start_col = 5;
    c.run(held.console());
    EXPECT_EQ(held.backend().presents, 0) << "no frame yet";
    held.console().flush();
    EXPECT_EQ(held.backend().start_waits, c.waits);
    EXPECT_EQ(held.backend().start_waits + held.backend().start_drops, 1);
    at_once.console().locate(24, 5);
    c.run(at_once.console());
    at_once.console().flush();
    for (int row = 1; row <= kRows; ++row) EXPECT_EQ(held.row_text(row), at_once.row_text(row));
    EXPECT_EQ(held.screen().cursor_row(), at_once.screen().cursor_row());
    EXPECT_EQ(held.screen().cursor_col(), at_once.screen().cursor_col());
    EXPECT_EQ(held.backend().bells, at_once.backend().bells);
  }
}

// A menu after a child and a clear costs no wait either, and a read of the
// model brings it up to date first.
TEST(Console, AfterAChildTheStartCursorIsAskedAgain) {
  TestConsole t;
  t.backend().asks_start = true;
  t.console().clear_screen();
  t.console().flush();
  t.console().run_command_line("child");
  EXPECT_TRUE(t.backend().start_pending);
  t.console().clear_screen();
  t.console().write_at("A", 4, 4, 7);
  EXPECT_EQ(t.console().read_cell(4, 4), 'A');
  EXPECT_EQ(t.backend().start_waits, 0);
  EXPECT_EQ(t.backend().start_drops, 2);
}

}  // namespace
}  // namespace console

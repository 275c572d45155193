// .LOC, .COL and .PAU, each run on a fresh interpreter state with the line
// as the dispatcher hands it over.

#include "interpreter/screen_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/test_console.h"
#include "interpreter/console_steps.h"
#include "support/source_tree.h"
#include "tests/unit/interpreter/command_file.h"
#include "tests/unit/interpreter/screen_checks.h"

namespace quoral {
namespace {

using console::ProgramEnd;
using console::TestConsole;

class ScreenCommand : public ::testing::Test {
 protected:
  ProgramEnd run(std::string_view line, void (*command)(State&)) {
    s.current_line = line;
    return t.run([&](console::Console&) { command(s); });
  }
  int cursor_row() const { return t.screen().cursor_row(); }
  int cursor_col() const { return t.screen().cursor_col(); }

  TestConsole t;
  State s{t.console()};
};

struct LocateCase {
  std::string line;
  int row;  // where the argument's first character lands
  int col;
};

TEST_F(ScreenCommand, LocateWritesTheArgumentAtRowAndColumn) {
  const LocateCase cases[] = {
      {".LOC 25,79(*X*)", 25, 79},    // the last row, the 79th column
      {".LOCATE 3,1 2(*X*)", 3, 12},  // digits with a blank between are one number
      {".LOC 3(*X,Y*)", 3, 1},        // comma in the argument: column from "Y*)", 0
      {".LOC 0,0(*X*)", 1, 1},        // row and column 0 stand for the first
      {".LOC 7,0(*X*)", 7, 1},       {".LOC +3,4(*X*)", 1, 4},  // "+" ends the number: row 0
      {".LOC 2 ,5 (*X*)", 2, 5},
  };
  for (const LocateCase& c : cases) {
    TestConsole fresh;
    State st{fresh.console()};
    st.current_line = c.line;
    fresh.run([&](console::Console&) { locate_command(st); });
    std::string row = fresh.row_text(c.row);
    EXPECT_EQ(row.find_first_not_of(' '), row.find('X')) << c.line;
    EXPECT_EQ(row.find('X'), static_cast<size_t>(c.col - 1)) << c.line;
    EXPECT_EQ(fresh.output().find("\r\n"), std::string::npos) << c.line;
  }
}

TEST_F(ScreenCommand, LocateLeavesTheCursorBehindTheText) {
  run(".LOC 4,10(*abc*)", locate_command);
  EXPECT_EQ(t.output(), "abc");
  EXPECT_EQ(cursor_row(), 4);
  EXPECT_EQ(cursor_col(), 13);
}

TEST_F(ScreenCommand, LocateWithoutArgumentOnlyMovesTheCursor) {
  run(".LOC 5,10", locate_command);
  EXPECT_EQ(t.output(), "");
  EXPECT_EQ(cursor_row(), 5);
  EXPECT_EQ(cursor_col(), 10);
}

TEST(LocateCommand, RefusedLinesDoNothingAtAll) {
  const std::string refused[] = {
      ".LOC 25,80(*X*)",  // column 80 is above 79
      ".LOC 26,1(*X*)",    ".LOC -1,1(*X*)",
      ".LOC 65535,5(*X*)",  // reads as -1
      ".LOC 3,-2(*X*)",
      ".LOC 5 (*X*)",    // no comma
      ".LOC,5(*X*)",     // no blank
      ".LOC\t3,4(*X*)",  // a tab is no blank
  };
  for (const std::string& line : refused) {
    TestConsole t;
    t.console().locate(9, 9);
    State s{t.console()};
    s.current_line = line;
    t.run([&](console::Console&) { locate_command(s); });
    EXPECT_EQ(t.output(), "") << line;
    EXPECT_EQ(t.screen().cursor_row(), 9) << line;
    EXPECT_EQ(t.screen().cursor_col(), 9) << line;
    EXPECT_EQ(s.current_line, line) << line;
  }
}

struct ColourCase {
  std::string line;
  int16_t attribute;  // the text attribute afterwards, from 31
};

TEST(ColourCommand, SetsTheTextAttribute) {
  const ColourCase cases[] = {
      {".COL", 0},                               // no operands: black on black
      {".COLOR 14", 14},                         // foreground only: background 0, not the old 1
      {".COL 14,2", 46},     {".COL 20,1", 36},  // foreground 16 to 31 carries into the background
      {".COL 7,16", 263},                        // no range test on the background
      {".COL 1 4,2", 46},                        // blanks among digits
      {".COL\t14,1", 16},                        // a tab is no blank: foreground 0
      {".COL 14,+2", 14},                        // "+" ends the number
      {".COL 0,4095", -16},                      // 16-bit arithmetic: 65520
      {".COL 32,1", 31},                         // foreground above 31: unchanged
      {".COL -1,1", 31},                         // negative foreground: unchanged
      {".COL 65535,1", 31},                      // reads as -1
      {".COL 3(*a,5*)", 83},                     // a comma in the argument counts
  };
  for (const ColourCase& c : cases) {
    TestConsole t;
    State s{t.console()};
    s.current_line = c.line;
    colour_command(s);
    EXPECT_EQ(s.text_attribute, c.attribute) << c.line;
    EXPECT_EQ(s.current_line, c.line) << c.line;
    EXPECT_EQ(t.output(), "") << c.line;
  }
}

TEST_F(ScreenCommand, ColourSetsBothOperandsAfresh) {
  run(".COL 32,5", colour_command);
  EXPECT_EQ(s.foreground, 32);
  EXPECT_EQ(s.background, 5);
  EXPECT_EQ(s.text_attribute, 31);
  run(".COL 9", colour_command);
  EXPECT_EQ(s.foreground, 9);
  EXPECT_EQ(s.background, 0);
  EXPECT_EQ(t.output(), "");
}

TEST_F(ScreenCommand, ColourShowsAtTheNextScreenClearInItsLowByte) {
  run(".COL 7,16", colour_command);
  screen_clear(s);
  for (int i = 0; i < console::kCells; ++i)
    ASSERT_EQ(t.screen().cell_at(i), (console::Cell{' ', 7})) << i;
}

TEST_F(ScreenCommand, PauseWithoutArgumentShowsThePausePrompt) {
  for (std::string line : {".PAU", ".PAUSE (**)"}) {
    TestConsole fresh;
    State st{fresh.console()};
    st.current_line = line;
    fresh.press({'x'});
    ProgramEnd end = fresh.run([&](console::Console&) { pause_command(st); });
    EXPECT_FALSE(end.by_break) << line;
    EXPECT_EQ(fresh.output(), "Press Enter ") << line;
  }
}

TEST_F(ScreenCommand, PauseShowsItsArgumentAndTheNextTextFollowsIt) {
  t.press({console::key::kEnter});
  run(".PAU (*Go on? *)", pause_command);
  s.current_line = "yes";
  text_output(s);
  EXPECT_EQ(t.output(), "Go on? yes\r\n");
  EXPECT_EQ(t.row_text(1).substr(0, 11), "Go on? yes ");
  EXPECT_TRUE(t.backend().keys.empty());
}

TEST_F(ScreenCommand, PauseShowsTheCursor) {
  t.backend().child = [](console::Screen& screen, std::string_view) {
    screen.set_cursor_visible(false);
  };
  t.console().run_command_line("hide");
  ASSERT_FALSE(t.screen().cursor_visible());
  t.press({'a'});
  run(".PAU", pause_command);
  EXPECT_TRUE(t.screen().cursor_visible());
}

TEST_F(ScreenCommand, EscAtAPauseClearsTheScreenAndEnds) {
  s.text_attribute = 0x1E;
  t.console().stream_output("before");
  t.press({console::key::kEsc, 'z'});
  ProgramEnd end = run(".PAU", pause_command);
  EXPECT_EQ(end.code, 0);
  EXPECT_FALSE(end.by_break);
  for (int i = 0; i < console::kCells; ++i)
    ASSERT_EQ(t.screen().cell_at(i), (console::Cell{' ', 0x1E})) << i;
  EXPECT_EQ(t.backend().keys.size(), 1u);  // only the one key was read
}

TEST(PauseCommand, ExtendedKeysAndOtherKeysContinue) {
  // -229 has 27 in its low byte: still an extended key, not Esc.
  for (console::KeyCode key :
       {console::key::kF1, console::KeyCode{-229}, console::key::kEnter, console::KeyCode{'q'}}) {
    TestConsole t;
    State s{t.console()};
    s.current_line = ".PAU";
    t.press({key});
    bool returned = false;
    ProgramEnd end = t.run([&](console::Console&) {
      pause_command(s);
      returned = true;
    });
    EXPECT_TRUE(returned) << key;
    EXPECT_FALSE(end.by_break) << key;
    EXPECT_EQ(t.row_text(1).substr(0, 12), "Press Enter ") << key;
  }
}

TEST_F(ScreenCommand, PauseWaitsUntilAKeyComes) {
  // No key at all: the wait ends only as the break key ends the program.
  ProgramEnd end = run(".PAU", pause_command);
  EXPECT_TRUE(end.by_break);
}

// Whole command files: the commands as the loop runs them.

using quoral_test::CommandFile;
using quoral_test::run_quoral;

using test_support::kExamples;

TEST(ScreenCommandFile, LocatedTextAndTheNextTextLine) {
  // No key for the pause: the run ends there as the break key ends it, and
  // the screen stays for the checks.
  CommandFile file(".loc 3,5(*ab*)\r\nnext\r\n.LOC 5 (*c, d*)\r\n.PAU\r\n");
  TestConsole t;
  ProgramEnd end = run_quoral(t, file);
  EXPECT_TRUE(end.by_break);
  EXPECT_EQ(t.output(), "\r\nabnext\r\nc, dPress Enter ");
  EXPECT_EQ(t.row_text(3).substr(0, 11), "    abnext ");
  EXPECT_EQ(t.row_text(5).substr(0, 17), "c, dPress Enter  ");  // column 0 is column 1
}

TEST(ScreenCommandFile, TextAfterAPauseContinuesBehindThePrompt) {
  CommandFile file(".PAUSE (*Go? *)\r\nyes\r\n.PAU (*x*)\r\n");
  TestConsole t;
  t.press({'y'});
  run_quoral(t, file);
  EXPECT_EQ(t.row_text(2).substr(0, 8), "Go? yes ");
  EXPECT_EQ(t.row_text(3).substr(0, 2), "x ");
}

TEST(ScreenCommandFile, EscAtAPauseEndsTheRunOnAClearedScreen) {
  CommandFile file(".COLOR 14,1\r\n.PAU\r\nnever\r\n.COL 7\r\n");
  TestConsole t;
  t.press({console::key::kEsc});
  ProgramEnd end = run_quoral(t, file);
  EXPECT_EQ(end.code, 0);
  EXPECT_FALSE(end.by_break);
  EXPECT_TRUE(quoral_test::screen_is_blank(t, 30));
  EXPECT_EQ(t.output().find("never"), std::string::npos);
}

TEST(ScreenCommandFile, AnExtendedKeyAtAPauseGoesOn) {
  CommandFile file(".PAU\r\nafter\r\n.COL 7,16\r\n");
  TestConsole t;
  t.press({console::key::kF1});
  ProgramEnd end = run_quoral(t, file);
  EXPECT_FALSE(end.by_break);
  EXPECT_NE(t.output().find("Press Enter after\r\n"), std::string::npos);
  EXPECT_TRUE(quoral_test::screen_is_blank(t, 7));  // the end-of-file clear in 263
}

TEST(ScreenCommandFile, TheExampleRunsToItsEnd) {
  TestConsole t;
  t.press({'a', 'b', 'c'});
  ProgramEnd end = run_quoral(t, (kExamples / "screen.ini").string());
  EXPECT_EQ(end.code, 0);
  EXPECT_FALSE(end.by_break);
  EXPECT_TRUE(t.backend().keys.empty());
  EXPECT_TRUE(quoral_test::screen_is_blank(t, 7));
}

}  // namespace
}  // namespace quoral

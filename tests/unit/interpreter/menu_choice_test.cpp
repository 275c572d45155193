// The key wait, the echo and what follows it: the branch or the end level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/interpreter/menu_test_fixture.h"
#include "tests/unit/interpreter/screen_checks.h"

namespace quoral_test {
namespace {

using console::KeyCode;

// One menu run: the .MENU line, the scripted keys and what must come of them. echo holds the
// accepted key alone, letters in upper case, so a refused key that was echoed would show up as an
// extra character. target is compared exactly, so a leading blank or an empty label matters.
struct ChoiceCase {
  const char* name;
  const char* menu_line;
  std::vector<KeyCode> keys;
  const char* echo;    // all that reached standard output
  const char* target;  // the label searched for from line 1
};

// A key is accepted when its position in the key list, letters compared without regard to case,
// has a label; otherwise the wait goes on. With (*ABA:ONE,TWO,THREE*) the key a fits positions 1
// and 3 and takes the first, ONE. With (*123:A,B*) the key 3 has position 3 but there are two
// labels, so it is passed over and 1 is taken. The F1 line is split into two literals because
// \xC51 would be read as a single hex escape.
TEST(MenuChoice, BranchesToTheLabelOfTheFirstAcceptedKey) {
  const ChoiceCase cases[] = {
      {"plain key", ".MENU (*123:START,SETUP,QUIT*)", {'2'}, "2", "SETUP"},
      {"keys not in the list are dropped",
       ".MENU (*123:START,SETUP,QUIT*)",
       {'4', 'x', console::key::kUp, console::key::kEnter, '3'},
       "3",
       "QUIT"},
      {"lower-case key", ".MENU (*YN:YES,NO*)", {'n'}, "N", "NO"},
      {"lower-case key list", ".MENU (*yn:YES,NO*)", {'N'}, "N", "NO"},
      {"repeated key selects its first position", ".MENU (*ABA:ONE,TWO,THREE*)", {'a'}, "A", "ONE"},
      {"a blank takes a position", ".MENU (*A B:ONE,TWO,THREE*)", {'B'}, "B", "THREE"},
      {"the space bar chooses a blank", ".MENU (*A B:ONE,TWO,THREE*)", {' '}, " ", "TWO"},
      {"label exactly as written", ".MENU (*12:one, Two *)", {'2'}, "2", " TWO"},
      {"empty label", ".MENU (*123:A,,C*)", {'2'}, "2", ""},
      {"F1 is character 197",
       ".MENU (*\xC5"
       "1:HELP,MAIN*)",
       {console::key::kF1},
       "\xC5",
       "HELP"},
      {"a key without a label of this menu is refused", ".MENU (*123:A,B*)", {'3', '1'}, "1", "A"},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    MenuFixture f;
    f.load({c.menu_line, "item", ".END"});
    f.t.backend().keys.assign(c.keys.begin(), c.keys.end());
    console::ProgramEnd end = f.run();
    EXPECT_FALSE(end.by_break);
    EXPECT_EQ(f.t.output(), c.echo);
    EXPECT_EQ(f.jump, (quoral::Jump{quoral::JumpKind::kSearchFromLineOne, c.target}));
    EXPECT_EQ(f.s.line_pointer, 4);  // behind the end line
  }
}

// The refused q leaves no echo and does not move the cursor, so X lands in the first echo cell.
// The list has a small x, yet the capital is what appears.
TEST(MenuChoice, EchoGoesToTheCursorInTheCellsAttribute) {
  MenuFixture f;
  f.load({".MENU BORDER (*x:A*)", "item", ".END"});
  f.t.press({'q', 'X'});
  f.run();
  // One item: T 11, bottom frame 13, prompt row 15, cursor column 16.
  EXPECT_EQ(f.t.row_text(15).substr(0, 17), "Enter Choice:  X ");
  EXPECT_EQ(f.t.screen().cell(15, 16).attr, 7);
  EXPECT_EQ(f.t.screen().cursor_row(), 15);
  EXPECT_EQ(f.t.screen().cursor_col(), 17);
}

// The exit code is the key's position: c is third in abc, so 3. The text attribute is changed
// before the run so that the blank screen proves the clear takes it from the state.
TEST(MenuChoice, EndLevelClearsTheScreenAndExitsWithThePosition) {
  MenuFixture f;
  f.s.text_attribute = 0x1E;
  f.load({".MENU BORDER ENDLEVEL (*abc:ONE*)", "item", ".END"});
  f.t.press({'z', 'C'});  // position 3, beyond the one label: the position alone counts
  console::ProgramEnd end = f.run();
  EXPECT_FALSE(end.by_break);
  EXPECT_EQ(end.code, 3);
  EXPECT_EQ(f.t.output(), "C");
  EXPECT_TRUE(screen_is_blank(f.t, 0x1E));
}

// 2 is in the list but has no label, and 3 is not in the list. When the scripted keys are used up
// the run ends as by the break key, which is what by_break reports here.
TEST(MenuChoice, WaitEndsOnlyByTheBreakKeyWhenNoKeyFits) {
  MenuFixture f;
  f.load({".MENU (*12:A*)", ".END"});
  f.t.press({'2', '3'});
  console::ProgramEnd end = f.run();
  EXPECT_TRUE(end.by_break);
  EXPECT_EQ(f.t.output(), "");
}

// Labels are stored from slot 1, so 120 of them make 121 entries. The second menu overwrites slots
// 1 and 2 and does not shrink the table.
TEST(MenuLabels, KeptFromMenuToMenuAndGrowingPastOneHundred) {
  MenuFixture f;
  std::string many = ".MENU (*1:L1";
  for (int i = 2; i <= 120; ++i) many += ",L" + std::to_string(i);
  f.load({many + "*)", ".END", ".MENU (*1:FIRST,SECOND*)", ".END"});
  f.t.press({'1', '1'});
  f.run();
  ASSERT_EQ(f.s.menu_labels.size(), 121u);
  EXPECT_EQ(f.s.menu_labels[120], "L120");
  // The line table counts from 1, so entry 3 is the second .MENU line. No dispatcher runs here, so
  // the test hands the line over itself.
  f.s.current_line = f.s.line_table[3];
  f.run();
  EXPECT_EQ(f.s.menu_labels[1], "FIRST");
  EXPECT_EQ(f.s.menu_labels[2], "SECOND");
  EXPECT_EQ(f.s.menu_labels[3], "L3");  // left by the earlier menu
  EXPECT_EQ(f.s.menu_labels[120], "L120");
}

TEST(MenuItems, EndLineAndContinuation) {
  MenuFixture f;
  f.load({".MENU (*1:A*)", ".label:x", " .END not the end", "joined &", "line", ".endless"});
  f.t.press({'1'});
  f.run();
  EXPECT_EQ(f.s.line_pointer, 7);
  // The three items from row 11 on: T = 10 for three items.
  EXPECT_EQ(f.t.row_text(11).substr(0, 20), " .label:x           ");
  EXPECT_EQ(f.t.row_text(12).substr(0, 20), "  .END not the end  ");
  EXPECT_EQ(f.t.row_text(13).substr(0, 20), " joined line        ");
}

struct ErrorCase {
  const char* name;
  std::vector<std::string> lines;
  int32_t line_pointer;  // where the run goes on
  bool stop;             // the run ends: the item lines ran past the last line
};

std::vector<std::string> menu_with_items(int n, bool end) {
  std::vector<std::string> lines{".MENU (*1:A*)"};
  for (int i = 1; i <= n; ++i) lines.push_back("item " + std::to_string(i));
  if (end) lines.push_back(".end");
  lines.push_back("after");
  return lines;
}

// The line pointer shows how far the command read before it gave up. A missing colon is found
// before the items are read, so it stays at 2; an empty key list is reported only behind the end
// line, at 4. No more than 21 lines are read after the menu line, giving 2 + 21 = 23 whether or
// not the last of them is an end line.
TEST(MenuError, EachCauseAndWhereTheRunGoesOn) {
  const ErrorCase cases[] = {
      {"no colon", {".MENU BORDER (*ABC*)", "item", ".END"}, 2, false},
      {"no argument", {".MENU BORDER", "item", ".END"}, 2, false},
      {"no end line before the file ends", {".MENU (*1:A*)", "item", "item"}, 4, true},
      {"20 items and the end line", menu_with_items(20, true), 23, false},
      {"no end line in 21 lines", menu_with_items(30, false), 23, false},
      {"empty key list", {".MENU (*:ONLY*)", "item", ".END", "after"}, 4, false},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    MenuFixture f;
    f.load(c.lines);
    f.t.press({'1'});
    console::ProgramEnd end = f.run();
    EXPECT_FALSE(end.by_break);
    EXPECT_EQ(f.t.output(), "ERROR IN .MENU\r\n");
    EXPECT_EQ(f.jump.kind, c.stop ? quoral::JumpKind::kEndOfRun : quoral::JumpKind::kNone);
    EXPECT_EQ(f.s.line_pointer, c.line_pointer);
    EXPECT_EQ(f.t.backend().keys.size(), 1u);  // no key was read
    EXPECT_EQ(f.t.row_text(1).substr(0, 14), "ERROR IN .MENU");
    for (int row = 2; row <= console::kRows; ++row)
      EXPECT_EQ(f.t.row_text(row), std::string(80, ' ')) << "nothing drawn, row " << row;
  }
}

TEST(MenuItems, NineteenItemsAreAMenu) {
  MenuFixture f;
  f.load(menu_with_items(19, true));
  f.t.press({'1'});
  f.run();
  // Rows 3 to 21 hold the items: T = 2 for 19 items.
  EXPECT_EQ(f.t.row_text(3).substr(0, 8), " item 1 ");
  EXPECT_EQ(f.t.row_text(21).substr(0, 9), " item 19 ");
  EXPECT_EQ(f.jump, (quoral::Jump{quoral::JumpKind::kSearchFromLineOne, "A"}));
  EXPECT_EQ(f.s.line_pointer, 22);
}

}  // namespace
}  // namespace quoral_test

// Whole command files with menus: the branch, the end level, the menu error
// and where the run goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/interpreter/command_file.h"
#include "tests/unit/interpreter/output_cases.h"
#include "tests/unit/interpreter/screen_checks.h"

namespace quoral_test {
namespace {

using console::KeyCode;

// Each label line is followed by a text line naming where the run went.
const std::vector<std::string> kThreeWayMenu{
    ".MENU BORDER SHADOW CENTER (*1 aA:ONE,TWO,THREE,FOUR*)",
    "1  One",
    "   Two (the space bar)",
    "a  Three",
    ".END",
    ".LABEL:ONE",
    "at one",
    ".END",
    ".LABEL:TWO",
    "at two",
    ".END",
    ".LABEL:THREE",
    "at three",
    ".END",
};

// The list "1 aA" has a at position 3 and A at position 4, but letters are compared without case,
// so both keys give position 3 and FOUR is out of reach. The echo is not followed by a line end,
// so the first text line at the label continues right behind it: "A" and "at three" become "Aat
// three".
TEST(MenuProgram, BranchesToTheChosenLabel) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    const char* output;
    // The default lets the cases leave the file out while expect_outputs still finds the member it
    // needs.
    std::string file = crlf(kThreeWayMenu);
  } cases[] = {
      {"first key", {'1'}, "\r\n1at one\r\n"},
      {"blank in the key list", {' '}, "\r\n at two\r\n"},
      {"dropped keys, then a lower-case key",
       {'x', '2', console::key::kDown, 'a'},
       "\r\nAat three\r\n"},
      {"a repeated key selects its first position", {'A'}, "\r\nAat three\r\n"},
  };
  expect_outputs(
      cases,
      [](console::TestConsole& t, const Case& c) {
        t.backend().keys.assign(c.keys.begin(), c.keys.end());
      },
      [](console::TestConsole&, const console::ProgramEnd& end, const Case&) {
        expect_ran_to_the_end(end);
      });
}

// An end line would clear the screen and leave nothing to look at, so the script ends through a
// jump that finds no label. The longest item has 4 characters, so the box is 5 wide inside and 7
// with its frame.
TEST(MenuProgram, TheBoxStaysUntilTheNextCommand) {
  CommandFile file(
      crlf({".MENU BORDER (*1:NEXT*)", "item", ".END", ".LABEL:NEXT", ".GOTO:NOWHERE"}));
  console::TestConsole t;
  t.press({'1'});
  run_quoral(t, file);  // a label not found ends the run without a screen clear
  EXPECT_EQ(t.row_text(11).substr(0, 7), "\xDA\xC4\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(t.row_text(12).substr(0, 7), "\xB3item \xB3");
  EXPECT_EQ(t.row_text(15).substr(0, 16), "Enter Choice:  1");
}

// The one label is empty and c is the third key, so the code 3 can come from the position alone.
// The line behind the menu must not run, and the output stops at the echoed C.
TEST(MenuProgram, EndLevelExitsWithThePositionOnAClearedScreen) {
  CommandFile file(crlf({".MENU ENDLEVEL (*abc:*)", "item", ".END", "not reached"}));
  console::TestConsole t;
  t.press({'q', 'c'});
  console::ProgramEnd end = run_quoral(t, file);
  EXPECT_FALSE(end.by_break);
  EXPECT_EQ(end.code, 3);
  EXPECT_EQ(t.output(), "\r\nC");
  EXPECT_TRUE(screen_is_blank(t, 31));
}

// The character stands second in the key list and so picks the second label, HELP. The up key is
// extended too but its character is not in the list, so it is dropped without an echo.
TEST(MenuProgram, AnExtendedKeyChoosesItsCharacter) {
  // F1 is extended code 59: the character 256 - 59 = 197.
  CommandFile file(crlf({".MENU (*x\xC5:NO,HELP*)", "F1  Help", ".END", ".LABEL:HELP", "help",
                         ".END", ".LABEL:NO", "no", ".END"}));
  console::TestConsole t;
  t.press({console::key::kUp, console::key::kF1});
  EXPECT_EQ(run_quoral(t, file).code, 0);
  EXPECT_EQ(t.output(), "\r\n\xC5help\r\n");
}

// Without a colon the items have not been consumed, so "item" is written as text and .END ends the
// run. With an empty key list the menu has been read to its end line and the run goes on at
// "after". When the file ends inside the menu, the run stops at once.
TEST(MenuProgram, AfterTheMenuErrorTheRunGoesOn) {
  struct Case {
    const char* name;
    std::string file;
    const char* output;
    bool cleared;  // the run ended by an end line rather than the stop flag
  } cases[] = {
      {"no colon: the item lines run", crlf({".MENU (*ABC*)", "item", ".END", "after"}),
       "\r\nERROR IN .MENU\r\nitem\r\n", true},
      {"no end line before the file ends", crlf({".MENU (*1:A*)", "item"}),
       "\r\nERROR IN .MENU\r\n", false},
      {"empty key list: after the end line", crlf({".MENU (*:A*)", "item", ".END", "after"}),
       "\r\nERROR IN .MENU\r\nafter\r\n", true},
  };
  expect_outputs(
      cases, [](console::TestConsole& t, const Case&) { t.press({'1'}); },
      [](console::TestConsole& t, const console::ProgramEnd& end, const Case& c) {
        expect_ran_to_the_end(end);
        // The output starts with a line end, so the message stands in row 2. It is still there if
        // the stop flag ended the run, and gone if an end line cleared the screen.
        EXPECT_EQ(t.row_text(2).substr(0, 14), c.cleared ? std::string(14, ' ') : "ERROR IN .MENU");
      });
}

// The end line is the 21st line read, one too late, but it has been consumed, so the run goes on
// at "after" instead of ending. "chosen" is reached by running on past the label line, not by a
// key: the key is still waiting at the end.
TEST(MenuProgram, TwentyItemLinesAreTooMany) {
  std::vector<std::string> lines{".MENU (*1:A*)"};
  for (int i = 1; i <= 20; ++i) lines.push_back("item " + std::to_string(i));
  lines.insert(lines.end(), {".END", "after", ".LABEL:A", "chosen"});
  CommandFile file(crlf(lines));
  console::TestConsole t;
  t.press({'1'});
  run_quoral(t, file);
  EXPECT_EQ(t.output(), "\r\nERROR IN .MENU\r\nafter\r\nchosen\r\n");
  EXPECT_EQ(t.backend().keys.size(), 1u);
}

// The menu takes .LABEL:INSIDE and "inside" as items, but they remain lines of the file. The later
// jump searches the file itself, without regard to case, and then runs them as ordinary commands
// up to .END.
TEST(MenuProgram, ALabelAmongItemLinesIsFoundByALaterJump) {
  CommandFile file(crlf(
      {".MENU (*1:PICK*)", ".LABEL:INSIDE", "inside", ".END", ".LABEL:PICK", ".GOBACK:inside"}));
  console::TestConsole t;
  t.press({'1'});
  EXPECT_EQ(run_quoral(t, file).code, 0);
  EXPECT_EQ(t.output(), "\r\n1inside\r\n");
}

// The echoes 1 and 1 stand side by side because neither menu writes a line end after its key. If
// the leftover slot counted, the output would be 12 followed by "second".
TEST(MenuProgram, LabelsOfAnEarlierMenuStayButAreNotChosen) {
  // The second menu gives one label; its key 2 is refused, though slot 2
  // still holds SECOND from the first menu.
  CommandFile file(crlf({".MENU (*12:FIRST,SECOND*)", ".END", ".LABEL:FIRST", ".MENU (*12:THIRD*)",
                         ".END", ".LABEL:SECOND", "second", ".END", ".LABEL:THIRD", "third"}));
  console::TestConsole t;
  t.press({'1', '2', '1'});
  run_quoral(t, file);
  EXPECT_EQ(t.output(), "\r\n11third\r\n");
}

}  // namespace
}  // namespace quoral_test

// The menu as the terminal shows it: the framed, shadowed box, its prompt
// and cursor, keys typed as the terminal sends them, and the branch.

#include <string>

#include "harness/pty_terminal.h"
#include "program_run.h"

namespace e2e {
namespace {

class Menu : public ProgramFiles {};

// Items of at most 9 characters: inner width 10, centred at column 35; three
// items put the top frame on row 10.
TEST_F(Menu, ACentredBorderedShadowedMenuAsTheTerminalShowsIt) {
  PtyTerminal term(
      quoral(write_lines("menu.ini", {".CLS", ".MENU BORDER SHADOW CENTER (*123:START,SETUP,QUIT*)",
                                      " 1  Start", " 2  Setup", " 3  Quit", ".END", ".LABEL:SETUP",
                                      "setup chosen", ".GOTO:NOWHERE"})));
  ASSERT_TRUE(term.started()) << term.error();
  ASSERT_TRUE(term.wait_for_text("Enter Choice:")) << term.dump();
  ASSERT_TRUE(term.wait_quiet()) << term.dump();

  struct Row {
    int row, col;
    std::u32string_view glyphs;
    Look look;
  };
  const Row rows[] = {
      {10, 34, U" ┌──────────┐   ", kText},  // no shadow beside the top frame
      {11, 34, U" │ 1  Start │", kText},
      {12, 35, U"│ 2  Setup │", kText},
      {13, 35, U"│ 3  Quit  │", kText},
      {14, 35, U"└──────────┘", kText},
      {11, 47, U"██", kMenuShadow},
      {12, 47, U"██", kMenuShadow},
      {13, 47, U"██", kMenuShadow},
      {14, 47, U"██", kMenuShadow},
      {11, 49, U" ", kText},
      {15, 35, U"  ", kText},
      {15, 37, U"████████████", kMenuShadow},  // W + 2 cells from L + 2
      {15, 49, U" ", kText},
      {16, 35, U"              ", kText},
      {17, 35, U"Enter Choice:   ", kText},
  };
  for (const Row& r : rows) EXPECT_EQ(row_mismatch(term, r.row, r.col, r.glyphs, r.look), "");
  EXPECT_EQ(term.cursor(), (Position{17, 50})) << term.dump();

  ASSERT_TRUE(term.type("2"));
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  EXPECT_EQ(term.exit_status(), (ExitStatus{0, 0}));
  EXPECT_EQ(row_mismatch(term, 17, 35, U"Enter Choice:  2setup chosen", kText), "") << term.dump();
  EXPECT_EQ(row_mismatch(term, 12, 35, U"│ 2  Setup │", kText), "") << "the box stays";
}

// A one-character item right-aligned: the box in columns 75 to 78, its
// shadow in 79 and 80. The prompt would run past column 80: it moves left
// just far enough for it and the echo to show whole, the echo in column 80;
// the text after it goes on at the start of the next row.
TEST_F(Menu, ANarrowRightAlignedMenuKeepsItsPromptAndEchoOnTheScreen) {
  PtyTerminal term(
      quoral(write_lines("menu.ini", {".CLS", ".MENU BORDER SHADOW RIGHT (*ab:A,B*)", "x", ".END",
                                      ".LABEL:A", "went to A", ".GOTO:NOWHERE"})));
  ASSERT_TRUE(term.wait_for_text("Enter Choice:")) << term.dump();
  ASSERT_TRUE(term.wait_quiet()) << term.dump();
  EXPECT_EQ(row_mismatch(term, 11, 75, U"┌──┐", kText), "") << term.dump();
  EXPECT_EQ(row_mismatch(term, 12, 75, U"│x │", kText), "") << term.dump();
  EXPECT_EQ(row_mismatch(term, 12, 79, U"██", kMenuShadow), "") << term.dump();
  EXPECT_EQ(row_mismatch(term, 14, 77, U"████", kMenuShadow), "") << term.dump();
  EXPECT_EQ(row_mismatch(term, 16, 65, U"  Enter Choice: ", kText), "") << term.dump();
  EXPECT_EQ(term.cursor(), (Position{16, 80})) << term.dump();
  ASSERT_TRUE(term.type("A"));
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  EXPECT_EQ(row_mismatch(term, 16, 65, U"  Enter Choice:A", kText), "") << term.dump();
  EXPECT_EQ(term.row_text(17), "went to A") << term.dump();
  EXPECT_EQ(term.row_text(1), "") << "nothing scrolled\n" << term.dump();
  EXPECT_EQ(row_mismatch(term, 11, 75, U"┌──┐", kText), "") << term.dump();
}

struct KeyCase {
  const char* name;
  std::string menu;                  // the .MENU line, as bytes
  std::vector<std::string> ignored;  // typed first, one at a time: nothing happens
  std::string chosen;                // then this key
  std::u32string_view shown;         // the echo and the text at the label, behind the prompt
};

const KeyCase kKeyCases[] = {
    {"F1SelectsCharacter197",
     ".MENU BORDER (*\xC5Q:PICKED,QUIT*)",
     {"\x1b[A", "\x1b[B", "4", "\x1bOQ"},  // Up, Down, a key not listed, F2
     "\x1bOP",
     U"┼went to PICKED"},
    {"RxvtF1SelectsToo",
     ".MENU BORDER (*Q\xC5:QUIT,PICKED*)",
     {"\x1b[12~"},
     "\x1b[11~",
     U"┼went to PICKED"},
    {"LowerCaseLetterSelects",
     ".MENU (*yn:QUIT,PICKED*)",
     {"x", "\x1b[D", "q\x1b[C"},
     "n",
     U"Nwent to PICKED"},
    {"UpperCaseLetterSelectsALowerCaseKey",
     ".MENU (*yn:QUIT,PICKED*)",
     {"\x1b[6~"},
     "N",
     U"Nwent to PICKED"},
};

void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.name;
}

class MenuKeys : public Menu, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MenuKeys, OnlyAListedKeySelectsAndTheBranchShows) {
  const KeyCase& c = GetParam();
  PtyTerminal term(quoral(write_lines(
      "keys.ini", {".CLS", c.menu, "item", ".END", ".LABEL:QUIT", "went to QUIT", ".GOTO:NOWHERE",
                   ".LABEL:PICKED", "went to PICKED", ".GOTO:NOWHERE"})));
  ASSERT_TRUE(term.started()) << term.error();
  ASSERT_TRUE(term.wait_for_text("Enter Choice:")) << term.dump();
  const Position prompt = term.screen().find_text("Enter Choice:").value();
  const Position cursor{prompt.row, prompt.col + 15};
  EXPECT_EQ(term.cursor(), cursor) << term.dump();
  for (const std::string& key : c.ignored) {
    ASSERT_TRUE(term.type(key));
    ASSERT_TRUE(term.wait_quiet()) << term.dump();
    EXPECT_EQ(term.cursor(), cursor) << "after an ignored key\n" << term.dump();
    EXPECT_EQ(term.cell(cursor.row, cursor.col).glyph, U' ') << term.dump();
  }
  ASSERT_TRUE(term.type(c.chosen));
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  EXPECT_EQ(row_mismatch(term, cursor.row, cursor.col, c.shown, kText), "") << term.dump();
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace e2e

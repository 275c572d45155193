// VELTIS in a pseudo-terminal: the notice box as the terminal shows it, the
// screen it leaves, and the typical run in which QUORAL's menu starts it.

#include <signal.h>

#include <fstream>
#include <string>

#include "harness/pty_terminal.h"
#include "program_run.h"

namespace e2e {
namespace {

// The default box: frame in rows 10 to 17 and columns 9 to 69, 59 cells
// inside.
constexpr int kLeft = 9, kWidth = 59;

// The result is 61 glyphs, so index i stands for screen column kLeft + i: the corners land in
// columns 9 and 69.
std::u32string frame_row(char32_t first, char32_t last) {
  return first + std::u32string(kWidth, U'─') + last;
}

// A box row with text from column col (ASCII only).
std::u32string inner_row(std::string_view text, int col) {
  // The text overwrites blanks in place, so it must end by column 68 or it would replace the right
  // border. Column 14 is index 5; with an empty text nothing is written and the column has no
  // effect.
  std::u32string row = U"│" + std::u32string(kWidth, U' ') + U"│";
  for (size_t i = 0; i < text.size(); ++i) row[col - kLeft + i] = static_cast<char32_t>(text[i]);
  return row;
}

// The prompt replaces as many frame glyphs as it has characters, which keeps the row at 61 glyphs.
// Its 11 characters fill columns 14 to 24, and the frame goes on from column 25.
std::u32string bottom_row() {
  std::u32string row = frame_row(U'└', U'┘');
  const std::u32string_view prompt = U"Press Enter";
  row.replace(14 - kLeft, prompt.size(), prompt);
  return row;
}

// Every cell of the box and its shadow, and the cells around them that stay
// as painted.
void expect_default_box(const PtyTerminal& term, std::string_view title, int title_col) {
  const std::u32string rows[] = {
      frame_row(U'┌', U'┐'),
      inner_row(title, title_col),
      inner_row("---------------------------------", 22),
      inner_row("This demo illustrates the Mendrova Simulations", 15),
      inner_row("Module. This module is an add-on for your current", 14),
      inner_row("Mendrova Data Analysis program.", 14),
      inner_row("", 14),
      bottom_row(),
  };
  // These checks don't stop at a failure, so one run reports the first wrong cell of each row.
  for (int row = 10; row <= 17; ++row)
    EXPECT_EQ(row_mismatch(term, row, kLeft, rows[row - 10], kNoticeBox), "");
  // The shadow is the box moved one row down and one column right: column 70 from row 11 on, and
  // row 18 from column 10 to 70.
  EXPECT_EQ(row_mismatch(term, 10, 70, U" ", kText), "") << "no shadow beside the top";
  for (int row = 11; row <= 17; ++row)
    EXPECT_EQ(row_mismatch(term, row, 70, U" ", kNoticeShadow), "");
  EXPECT_EQ(row_mismatch(term, 18, 10, std::u32string(61, U' '), kNoticeShadow), "");
  EXPECT_EQ(row_mismatch(term, 18, 9, U" ", kText), "") << "no shadow below the left edge";
  // The full rows above and below the box catch anything drawn beyond it.
  EXPECT_EQ(row_mismatch(term, 9, 1, std::u32string(80, U' '), kText), "");
  EXPECT_EQ(row_mismatch(term, 19, 1, std::u32string(80, U' '), kText), "");
}

TEST(Veltis, TheBoxAsTheTerminalShowsItAndTheScreenItLeaves) {
  PtyTerminal term({.argv = {kVeltis}, .prefill = "user$ VELTIS\r\nleft by the shell\r\n"});
  ASSERT_TRUE(term.started()) << term.error();
  ASSERT_TRUE(term.wait_for_text(17, "Press Enter")) << term.dump();
  // The prompt alone doesn't show that all output has arrived, so the cells are compared once the
  // terminal is quiet.
  ASSERT_TRUE(term.wait_quiet()) << term.dump();
  expect_default_box(term, "Valtrine Mendrova Simulations Demo", 21);
  // Row 1 held the shell's line from the prefill, so blanks in kText show that it was painted
  // over.
  EXPECT_EQ(row_mismatch(term, 1, 1, std::u32string(80, U' '), kText), "") << "painted over";
  // Column 25 is the cell right after the prompt.
  EXPECT_EQ(term.cursor(), (Position{17, 25})) << term.dump();

  ASSERT_TRUE(term.type("ok"));
  ASSERT_TRUE(term.wait_for_text(17, "Press Enterok")) << term.dump();
  // The echo takes the place of frame glyphs in columns 25 and 26; column 27 still shows the
  // frame.
  EXPECT_EQ(row_mismatch(term, 17, 25, U"ok─", kNoticeBox), "") << "echoed on the frame";

  ASSERT_TRUE(term.type("\r"));
  const auto end = term.wait_exit();
  ASSERT_TRUE(end) << term.dump();
  EXPECT_EQ(*end, (ExitStatus{0, 0}));
  EXPECT_EQ(blank_screen_mismatch(term, kText), "") << "the box taken away, the paint stays\n"
                                                    << term.dump();
  EXPECT_EQ(term.cursor(), (Position{25, 1})) << term.dump();
  EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_at_exit()), "");
}

// With its input from a file nothing is echoed, and the screen it leaves
// is all painted blanks: it stands as painted, never erased as a clear is.
TEST(Veltis, WithRedirectedInputTheScreenItLeavesStands) {
  const test_support::ScratchDirectory dir("veltis-e2e");
  const std::string enter = (dir.path() / "enter").string();
  std::ofstream(enter) << "\r";
  PtyTerminal term({.argv = {kVeltis}, .stdin_path = enter});
  const auto end = term.wait_exit();
  ASSERT_TRUE(end) << term.dump();
  EXPECT_EQ(*end, (ExitStatus{0, 0}));
  EXPECT_EQ(blank_screen_mismatch(term, kText), "") << term.dump();
  EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_at_exit()), "");
}

TEST(Veltis, TheBreakKeyEndsTheWaitAndLeavesTheBox) {
  PtyTerminal term({.argv = {kVeltis}});
  ASSERT_TRUE(term.wait_for_text(17, "Press Enter")) << term.dump();
  ASSERT_TRUE(term.wait_quiet()) << term.dump();
  ASSERT_TRUE(term.type("\x03"));
  const auto end = term.wait_exit();
  ASSERT_TRUE(end) << term.dump();
  // A run ended by a signal has no exit code of its own, hence the -1.
  EXPECT_EQ(*end, (ExitStatus{-1, SIGINT}));
  // Unlike Enter, which blanks the screen, the break key leaves the box and its shadow standing.
  expect_default_box(term, "Valtrine Mendrova Simulations Demo", 21);
  EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_at_exit()), "");
  EXPECT_TRUE(term.cursor_visible());
}

struct TitleCase {
  const char* name;
  std::vector<std::string> args;  // after the program's name
  std::string_view title;         // as shown on row 11
  int col;                        // its first column
};

// GoogleTest finds this by argument-dependent lookup and names the case in its messages.
void PrintTo(const TitleCase& c, std::ostream* out) {
  *out << c.name;
}

// The titles that show text start at column 38 minus half their length, rounded down: 34
// characters give 21, 12 give 32, 7 give 35. In the first case the leading blank is the one
// between the arguments "/0" and "Hello".
const TitleCase kTitleCases[] = {
    {"LeadingBlankKeptTextAfterSlashDropped", {"/0", "Hello", "World/more"}, " Hello World", 32},
    {"Empty", {"/0/"}, "", 14},
    {"SelectorEmptiesIt", {"/0Demo~~7"}, "", 14},
    {"SelectorZeroStays", {"/0Demo~~0"}, "Demo~~0", 35},
    {"LetterONoOption", {"/OTitle"}, "Valtrine Mendrova Simulations Demo", 21},
};

class VeltisTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(VeltisTitle, TheTitleInTheSameBox) {
  const TitleCase& c = GetParam();
  Launch launch{.argv = {kVeltis}};
  launch.argv.insert(launch.argv.end(), c.args.begin(), c.args.end());
  PtyTerminal term(launch);
  ASSERT_TRUE(term.wait_for_text(17, "Press Enter")) << term.dump();
  ASSERT_TRUE(term.wait_quiet()) << term.dump();
  // This must come before Enter, which takes the box away.
  expect_default_box(term, c.title, c.col);
  ASSERT_TRUE(term.type("\r"));
  ASSERT_TRUE(term.wait_exit()) << term.dump();
}

INSTANTIATE_TEST_SUITE_P(Titles, VeltisTitle, ::testing::ValuesIn(kTitleCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

class TypicalRun : public ProgramFiles {};

// The menu starts VELTIS through the command interpreter; after the notice
// the file starts again, and the second choice ends the run.
TEST_F(TypicalRun, MenuNoticeMenuAgainAndQuit) {
  const std::string file =
      write_lines("QUORAL.INI", {".CLS", "Welcome", ".MENU BORDER SHADOW CENTER (*12:SHOW,QUIT*)",
                                 "1  Show the notice", "2  Quit", ".END", ".LABEL:SHOW",
                                 ".SHELL (*VELTIS*)", ".GOBACK", ".LABEL:QUIT", ".END"});
  // With no file argument QUORAL falls back on QUORAL.INI in its working directory, the scratch
  // one. PATH lets the shell named by COMSPEC find VELTIS.
  PtyTerminal term(quoral("", {.env = {"PATH=" BIN_DIR ":/usr/bin:/bin", "COMSPEC=/bin/sh"},
                               .prefill = "user$ QUORAL\r\n"}));
  ASSERT_TRUE(term.started()) << term.error();
  ASSERT_TRUE(term.wait_for_text("Enter Choice:")) << term.dump();
  EXPECT_EQ(row_mismatch(term, 3, 1, U"Welcome", kText), "") << term.dump();
  // Items of 18 characters: inner width 19 from column 30; the top frame on row 11.
  EXPECT_EQ(row_mismatch(term, 12, 30, U"│1  Show the notice │", kText), "") << term.dump();
  // The menu box spans columns 30 to 50, so its shadow is the two cells after it. The full-block
  // glyph shows the foreground, black.
  EXPECT_EQ(row_mismatch(term, 12, 51, U"██", kMenuShadow), "") << term.dump();

  ASSERT_TRUE(term.type("1"));
  ASSERT_TRUE(term.wait_for_text(17, "Press Enter")) << term.dump();
  ASSERT_TRUE(term.wait_quiet()) << term.dump();
  expect_default_box(term, "Valtrine Mendrova Simulations Demo", 21);
  // With the menu gone from the screen here, finding its prompt after the notice proves that it
  // was drawn anew.
  EXPECT_FALSE(term.screen().find_text("Enter Choice:")) << term.dump();

  ASSERT_TRUE(term.type("\r"));
  ASSERT_TRUE(term.wait_for_text("Enter Choice:")) << term.dump();
  ASSERT_TRUE(term.wait_quiet()) << term.dump();
  EXPECT_FALSE(term.screen().find_text("Press Enter")) << term.dump();
  EXPECT_TRUE(term.screen().find_text("Welcome")) << term.dump();
  // The top frame is on row 11 as in the first pass, so the restart puts the menu in the same
  // place.
  EXPECT_EQ(row_mismatch(term, 11, 30, U"┌───────────────────┐", kText), "") << term.dump();
  EXPECT_FALSE(term.exited());

  ASSERT_TRUE(term.type("2"));
  const auto end = term.wait_exit();
  ASSERT_TRUE(end) << term.dump();
  EXPECT_EQ(*end, (ExitStatus{0, 0}));
  // QUORAL's end erases to the terminal's own colours, whereas VELTIS run alone leaves its blue
  // paint.
  EXPECT_EQ(blank_screen_mismatch(term, kTerminalDefault), "") << "erased as the run ends\n"
                                                               << term.dump();
  EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_at_exit()), "");
}

}  // namespace
}  // namespace e2e

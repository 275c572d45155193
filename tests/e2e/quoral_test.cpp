// QUORAL in a pseudo-terminal, as a user starts it from a shell: the usage
// text, the exit codes the parent sees, output redirected to a file, and a
// painted screen with text on it.

#include <signal.h>

#include <string>

#include "harness/pty_terminal.h"
#include "program_run.h"

namespace e2e {
namespace {

using namespace std::string_literals;

class Quoral : public ProgramFiles {};

TEST_F(Quoral, UsageTextAppearsBelowTheShellPromptWithoutClearing) {
  PtyTerminal term(quoral("", {.prefill = "earlier output\r\nuser$ QUORAL\r\n"}));
  ASSERT_TRUE(term.started()) << term.error();
  const auto end = term.wait_exit();
  ASSERT_TRUE(end) << term.dump();
  EXPECT_EQ(*end, (ExitStatus{0, 0}));
  const char* const expected[] = {"earlier output",
                                  "user$ QUORAL",
                                  "QUORAL 1.0 - menu and script interpreter",
                                  "",
                                  "Syntax:  QUORAL filename",
                                  "where filename is name of command file.",
                                  "",
                                  "Default filename is QUORAL.INI.",
                                  ""};
  for (int row = 1; row <= 9; ++row)
    EXPECT_EQ(term.row_text(row), expected[row - 1]) << "row " << row << "\n" << term.dump();
  EXPECT_EQ(term.cursor(), (Position{9, 1})) << term.dump();
}

struct ExitCase {
  const char* name;
  std::initializer_list<std::string_view> lines;  // the command file
  const char* wait_for;                           // shown before the key is typed ("" for none)
  const char* keys;                               // then typed
  int code;                                       // the exit code the parent sees
};

const ExitCase kExitCases[] = {
    {"End", {"one", ".END", "never"}, "", "", 0},
    {"RunningPastTheLastLine", {"one"}, "", "", 0},
    {"LabelNotFound", {".GOTO:NOWHERE"}, "", "", 0},
    {"EndLevelThirdKey",
     {".MENU BORDER ENDLEVEL (*abc:*)", "first", "second", "third", ".END"},
     "Enter Choice:",
     "c",
     3},
    {"EndLevelFirstKey", {".MENU ENDLEVEL (*XYZ:*)", "one", ".END"}, "Enter Choice:", "x", 1},
};

void PrintTo(const ExitCase& c, std::ostream* out) {
  *out << c.name;
}

class QuoralExit : public Quoral, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(QuoralExit, TheParentSeesTheExitCode) {
  const ExitCase& c = GetParam();
  PtyTerminal term(quoral(write_lines("run.ini", c.lines)));
  ASSERT_TRUE(term.started()) << term.error();
  if (*c.wait_for != '\0') {
    ASSERT_TRUE(term.wait_for_text(c.wait_for)) << term.dump();
    ASSERT_TRUE(term.type(c.keys));
  }
  const auto end = term.wait_exit();
  ASSERT_TRUE(end) << term.dump();
  EXPECT_EQ(*end, (ExitStatus{c.code, 0})) << term.dump();
  EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_at_exit()), "");
}

INSTANTIATE_TEST_SUITE_P(Ends, QuoralExit, ::testing::ValuesIn(kExitCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(Quoral, EndLevelLeavesTheScreenErased) {
  PtyTerminal term(
      quoral(write_lines("run.ini", {".MENU BORDER SHADOW ENDLEVEL (*12:*)", "a", "b", ".END"})));
  ASSERT_TRUE(term.wait_for_text("Enter Choice:")) << term.dump();
  ASSERT_TRUE(term.type("2"));
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  EXPECT_EQ(term.exit_status(), (ExitStatus{2, 0}));
  EXPECT_EQ(blank_screen_mismatch(term, kTerminalDefault), "") << "erased as the run ends\n"
                                                               << term.dump();
}

TEST_F(Quoral, RedirectedOutputGetsExactlyTheTextAndTheScreenIsLeftAlone) {
  const std::string file = write_lines("run.ini", {"First line", "", ".foo (*Arg*) bar",
                                                   "  indented", ".REM quiet", ".GOTO:NOWHERE"});
  const std::string out = (dir_ / "out").string();
  PtyTerminal term(quoral(file, {.stdout_path = out, .prefill = "user$ QUORAL run.ini > out\r\n"}));
  ASSERT_TRUE(term.started()) << term.error();
  const auto end = term.wait_exit();
  ASSERT_TRUE(end) << term.dump();
  EXPECT_EQ(*end, (ExitStatus{0, 0}));
  EXPECT_EQ(read("out"),
            "\r\nFirst line\r\n\r\n\r\nILLEGAL COMMAND .FOO (*Arg*) BAR\r\n  indented\r\n"s);
  EXPECT_EQ(term.row_text(1), "user$ QUORAL run.ini > out") << term.dump();
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(term.row_text(row), "") << term.dump();
  EXPECT_EQ(term.cursor(), (Position{2, 1}));
}

// A run that never uses the screen leaves the terminal alone: not even a
// terminal that does not answer the cursor position request is touched.
// Standard error stays on the terminal, as a shell's redirection leaves it.
TEST_F(Quoral, ARedirectedRunNeverTakesTheTerminal) {
  const std::string out = (dir_ / "out").string();
  PtyTerminal term(quoral(
      "missing.ini",
      {.stdout_path = out, .prefill = "user$ QUORAL missing.ini > out\r\n", .answer = false}));
  ASSERT_TRUE(term.started()) << term.error();
  const auto end = term.wait_exit();
  ASSERT_TRUE(end) << term.dump();
  EXPECT_EQ(*end, (ExitStatus{0, 0}));
  EXPECT_NE(read("out").find("Syntax:  QUORAL filename\r\n"), std::string::npos);
  // Only the line on standard error that names the file looked for.
  EXPECT_EQ(term.output(), "QUORAL: no command file \"missing.ini\"\r\n")
      << "the terminal was written to";
  EXPECT_EQ(term.row_text(1), "user$ QUORAL missing.ini > out") << term.dump();
  EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_at_exit()), "");
}

TEST_F(Quoral, ClsPaintsTheScreenAndTextTakesItsColours) {
  PtyTerminal term(quoral(write_lines("run.ini", {".CLS", "Welcome", ".GOTO:NOWHERE"}),
                          {.prefill = "user$ QUORAL run.ini\r\n"}));
  ASSERT_TRUE(term.started()) << term.error();
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  // The opening empty line moved the cursor from row 2 to row 3 before the
  // clear, which leaves it there.
  EXPECT_EQ(row_mismatch(term, 3, 1, U"Welcome", kText), "") << term.dump();
  EXPECT_EQ(term.cursor(), (Position{4, 1})) << term.dump();
  for (int row = 1; row <= 25; ++row) {
    const int first = row == 3 ? 8 : 1;
    EXPECT_EQ(row_mismatch(term, row, first, std::u32string(81 - first, U' '), kText), "")
        << term.dump();
  }
}

// The break key is the terminal's interrupt: the program ends at once, by
// SIGINT, with the terminal's modes given back and the screen left as it was.
TEST_F(Quoral, TheBreakKeyAtTheMenuEndsTheRunAndGivesTheTerminalBack) {
  PtyTerminal term(
      quoral(write_lines("run.ini", {".CLS", ".MENU BORDER (*12:A,B*)", "item", ".END"})));
  ASSERT_TRUE(term.wait_for_text("Enter Choice:")) << term.dump();
  ASSERT_TRUE(term.wait_quiet()) << term.dump();
  ASSERT_TRUE(term.type("\x03"));
  const auto end = term.wait_exit();
  ASSERT_TRUE(end) << term.dump();
  EXPECT_EQ(*end, (ExitStatus{-1, SIGINT}));
  EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_at_exit()), "");
  EXPECT_TRUE(term.cursor_visible());
  EXPECT_TRUE(term.screen().find_text("Enter Choice:")) << "not cleared\n" << term.dump();
}

}  // namespace
}  // namespace e2e

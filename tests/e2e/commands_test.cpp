// The screen and program commands in a pseudo-terminal: a command run through
// COMSPEC, or /bin/sh without it, and the script going on where it left the cursor, an interactive
// child, the pause and its Esc, and located text in set colours.

#include <filesystem>
#include <string>

#include "harness/pty_terminal.h"
#include "program_run.h"

namespace e2e {
namespace {

class Commands : public ProgramFiles {};

struct ShellCase {
  const char* name;
  std::vector<std::string> env;  // over the harness's
  std::string_view row4;         // the child's output and the next text line behind it
};

void PrintTo(const ShellCase& c, std::ostream* out) {
  *out << c.name;
}

const ShellCase kShellCases[] = {
    {"RunsThroughComspec", {"COMSPEC=/bin/sh"}, "child-outputafter"},
    {"NoComspecRunsTheSystemShell", {"COMSPEC"}, "child-outputafter"},
    {"AnEmptyComspecRunsNothing", {"COMSPEC="}, "after"},
    {"AMissingInterpreterRunsNothing", {"COMSPEC=/nonexistent/sh"}, "after"},
    {"ADirectoryAsInterpreterRunsNothing", {"COMSPEC=/bin"}, "after"},
};

class ShellCommand : public Commands, public ::testing::WithParamInterface<ShellCase> {};

TEST_P(ShellCommand, TheScriptGoesOnAtTheChildsCursor) {
  const ShellCase& c = GetParam();
  PtyTerminal term(
      quoral(write_lines("run.ini", {".CLS", "before", ".SHELL (*printf child-output*)", "after",
                                     ".SHELL (*exit 7*)", "still going", ".GOTO:NOWHERE"}),
             {.env = c.env, .prefill = "user$ QUORAL run.ini\r\n"}));
  ASSERT_TRUE(term.started()) << term.error();
  const auto end = term.wait_exit();
  ASSERT_TRUE(end) << term.dump();
  EXPECT_EQ(*end, (ExitStatus{0, 0})) << "the child's exit code is not passed on";
  EXPECT_EQ(term.row_text(3), "before") << term.dump();
  EXPECT_EQ(term.row_text(4), c.row4) << term.dump();
  EXPECT_EQ(term.row_text(5), "still going") << term.dump();
  const int after = static_cast<int>(c.row4.size()) - 4;
  EXPECT_EQ(row_mismatch(term, 4, after, U"after", kText), "") << "in the cells' colours";
  EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_at_exit()), "");
}

INSTANTIATE_TEST_SUITE_P(Comspec, ShellCommand, ::testing::ValuesIn(kShellCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(Commands, AnEmptyShellArgumentStartsAnInteractiveInterpreterUntilLeft) {
  PtyTerminal term(quoral(write_lines("run.ini", {".SHELL", "back in the script", ".GOTO:NOWHERE"}),
                          {.env = {"COMSPEC=/bin/sh", "PS1=child$ "}}));
  ASSERT_TRUE(term.wait_for_text("child$ ")) << term.dump();
  EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_now()), "") << "cooked for the child";
  ASSERT_TRUE(term.type_line("echo sum-$((2+3))"));
  ASSERT_TRUE(term.wait_for_text("sum-5")) << term.dump();
  EXPECT_FALSE(term.screen().find_text("back in the script"));
  ASSERT_TRUE(term.type_line("exit"));
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  EXPECT_TRUE(term.screen().find_text("back in the script")) << term.dump();
  EXPECT_EQ(term.exit_status(), (ExitStatus{0, 0}));
}

// Without COMSPEC, the interactive interpreter is the user's own shell; a
// command text still runs under /bin/sh.
TEST_F(Commands, WithoutComspecAnEmptyShellArgumentStartsTheUsersShell) {
  const std::string shell =
      write_bytes("own-shell", "#!/bin/sh\necho \"own shell: $#\" > ran.txt\n");
  std::filesystem::permissions(shell, std::filesystem::perms::owner_all);
  PtyTerminal term(quoral(write_lines("run.ini", {".SHELL", ".SHELL (*echo $0 > sh.txt*)"}),
                          {.env = {"COMSPEC", "SHELL=" + shell}}));
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  EXPECT_EQ(read("ran.txt"), "own shell: 0\n");
  EXPECT_EQ(read("sh.txt"), "/bin/sh\n");
}

TEST_F(Commands, APauseWaitsForAnyKeyAndEscEndsTheRunWithTheScreenCleared) {
  PtyTerminal term(
      quoral(write_lines("run.ini", {".CLS", ".PAUSE (*Hit a key *)", "after one", ".PAUSE",
                                     "after two", ".PAUSE", "never", ".END"})));
  ASSERT_TRUE(term.wait_for_text(2, "Hit a key")) << term.dump();
  ASSERT_TRUE(term.wait_quiet()) << term.dump();
  EXPECT_EQ(term.cursor(), (Position{2, 11})) << term.dump();
  EXPECT_TRUE(term.cursor_visible());
  ASSERT_TRUE(term.type("x"));
  ASSERT_TRUE(term.wait_for_text(3, "Press Enter")) << term.dump();
  EXPECT_EQ(term.row_text(2), "Hit a key after one") << "no echo; the text behind the prompt";
  ASSERT_TRUE(term.type("\x1b[15~"));  // F5: a function key goes on too
  ASSERT_TRUE(term.wait_for_text(4, "Press Enter")) << term.dump();
  EXPECT_EQ(term.row_text(3), "Press Enter after two");
  ASSERT_TRUE(term.type("\x1b"));
  const auto end = term.wait_exit();
  ASSERT_TRUE(end) << term.dump();
  EXPECT_EQ(*end, (ExitStatus{0, 0}));
  EXPECT_EQ(blank_screen_mismatch(term, kTerminalDefault), "") << "erased as the run ends\n"
                                                               << term.dump();
  EXPECT_EQ(term.output().find("never"), std::string::npos);
  EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_at_exit()), "");
}

// PC yellow 14 on red 4: ANSI 11 on 1.
TEST_F(Commands, LocatedTextInTheColoursOfTheClear) {
  PtyTerminal term(
      quoral(write_lines("run.ini", {".COLOR 14,4", ".CLS", ".LOCATE 12,30 (*Hello*)", " world",
                                     ".LOCATE 30,1 (*refused*)", ".GOTO:NOWHERE"})));
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  const Look yellow_on_red{11, 1};
  EXPECT_EQ(row_mismatch(term, 12, 30, U"Hello world", yellow_on_red), "") << term.dump();
  EXPECT_EQ(term.cursor(), (Position{13, 1})) << term.dump();
  EXPECT_EQ(term.output().find("refused"), std::string::npos);
  for (int row = 1; row <= 25; ++row) {
    if (row == 12) continue;
    EXPECT_EQ(row_mismatch(term, row, 1, std::u32string(80, U' '), yellow_on_red), "");
  }
}

}  // namespace
}  // namespace e2e

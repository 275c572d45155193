// .LAUNCH from a real interactive shell: the queued command lines run in the
// shell that started QUORAL, after it has ended, as if typed there, on a line
// of their own after the prompt; through the shell integration (bash, zsh
// and fish) and through the terminal's input.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/pty_terminal.h"
#include "harness/shell.h"
#include "program_run.h"

namespace e2e {
namespace {

constexpr std::string_view kPath = "PATH=" BIN_DIR ":/usr/bin:/bin";

// An interactive zsh without start-up files, with the same prompt as the
// bash of the harness, so that the prompt waits serve both.
Launch interactive_zsh(Launch base) {
  base.argv = {"zsh", "-f", "-i"};
  std::vector<std::string> env = {"PS1=" + std::string(kShellPrompt),
                                  "PROMPT_EOL_MARK=", "HISTFILE", "ZDOTDIR=/nonexistent"};
  env.insert(env.end(), base.env.begin(), base.env.end());
  base.env = std::move(env);
  return base;
}

// What differs between the shells in the commands the tests type.
struct Syntax {
  std::string status;   // the last command's exit code
  std::string history;  // lists the history, oldest first, one entry a line
  std::string fortytwo;
  bool merged_history = false;  // launched lines enter the history through its file
};
const Syntax kPosix{"$?", "history", "$((6*7))"};
const Syntax kFish{"$status", "history | tac", "(math 6 \\* 7)", true};

class Launching : public ProgramFiles {
 protected:
  // A menu whose key launches lines that change the shell's directory, then
  // show it.
  void SetUp() override {
    ProgramFiles::SetUp();
    write_lines("launch.ini", {".MENU (*1:GO*)", "1  Go", ".END", ".LABEL:GO",
                               ".LAUNCH (*cd /tmp;echo launched-$PWD*)", "never"});
    std::filesystem::create_directories(dir_ / "tmp");
  }
  std::string tmpdir() const { return "TMPDIR=" + (dir_ / "tmp").string(); }

  // The shell's history as its own listing shows it, without the numbers.
  std::vector<std::string> history(PtyTerminal& term, const Syntax& syntax = kPosix) {
    return shell_history(term, syntax.history, syntax.fortytwo, dir_ / "history");
  }

  // Runs the launch file from the shell, picks its menu key, and checks what
  // the shell then did: the lines are shown after the prompt on lines of
  // their own, as if typed; the echo ran after the cd, the shell stays in
  // /tmp, and both lines are in its history right after the command that ran
  // QUORAL.
  void expect_lines_run_by_the_shell(PtyTerminal& term, const std::string& command,
                                     const Syntax& syntax = kPosix) {
    ASSERT_TRUE(type_command(term, command)) << term.dump();
    ASSERT_TRUE(term.wait_for_text("Enter Choice:")) << term.dump();
    ASSERT_TRUE(term.type("1")) << term.dump();
    ASSERT_TRUE(term.wait_for_text("launched-/tmp")) << term.dump();
    ASSERT_TRUE(wait_for_prompt(term)) << term.dump();
    expect_shown_as_typed(term);
    EXPECT_FALSE(term.screen().find_text("never")) << term.dump();
    ASSERT_TRUE(type_command(term, "echo \"status=" + syntax.status + " dir=$PWD\""))
        << term.dump();
    ASSERT_TRUE(term.wait_for_text("status=0 dir=/tmp")) << term.dump();
    const std::vector<std::string> lines = history(term, syntax);
    EXPECT_NE(std::find(lines.begin(), lines.end(), command), lines.end())
        << ::testing::PrintToString(lines);
    // Both lines, in order: right after the quoral line, but fish merges them
    // in from its history file, before a quoral line of the same second.
    const auto cd = std::find(lines.begin(), lines.end(), "cd /tmp");
    ASSERT_GE(lines.end() - cd, 2) << ::testing::PrintToString(lines);
    EXPECT_EQ(cd[1], "echo launched-$PWD") << ::testing::PrintToString(lines);
    if (!syntax.merged_history) {
      ASSERT_GE(cd - lines.begin(), 1) << ::testing::PrintToString(lines);
      EXPECT_EQ(cd[-1], command) << ::testing::PrintToString(lines);
    }
    EXPECT_EQ(files_in(dir_ / "tmp"), "") << "the hand-off file is left";
  }

  // The hand-off files there (fish keeps a directory of its own beside them).
  static std::string files_in(const std::filesystem::path& dir) {
    std::string names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      if (entry.path().filename().string().starts_with("quoral."))
        names += entry.path().filename().string() + " ";
    return names;
  }

  // Each launched line stands at the start of a row, after the prompt: none
  // follows the menu's prompt and its echoed key.
  static void expect_shown_as_typed(const PtyTerminal& term) {
    int cd_row = 0, echo_row = 0;
    for (int row = 1; row <= term.screen().rows(); ++row) {
      const std::string text = term.row_text(row);
      if (text.starts_with(std::string(kShellPrompt) + "cd /tmp")) cd_row = row;
      if (text.starts_with(std::string(kShellPrompt) + "echo launched-$PWD")) echo_row = row;
      if (text.find("Enter Choice:") != std::string::npos) {
        EXPECT_EQ(text.find(kShellPrompt), std::string::npos) << term.dump();
      }
    }
    EXPECT_GT(cd_row, 0) << term.dump();
    EXPECT_EQ(echo_row, cd_row + 1) << term.dump();
  }
};

TEST_F(Launching, ThroughTheShellIntegrationInBash) {
  PtyTerminal term(interactive_bash({.env = {std::string(kPath), tmpdir()}, .cwd = dir_.string()}));
  ASSERT_TRUE(term.started()) << term.error();
  ASSERT_TRUE(type_command(term, ". " SOURCE_DIR "/shell/quoral.sh")) << term.dump();
  expect_lines_run_by_the_shell(term, "quoral launch.ini");
}

TEST_F(Launching, ThroughTheShellIntegrationInZsh) {
  if (!installed("zsh")) GTEST_SKIP() << "zsh is not installed";
  PtyTerminal term(interactive_zsh({.env = {std::string(kPath), tmpdir()}, .cwd = dir_.string()}));
  ASSERT_TRUE(term.started()) << term.error();
  ASSERT_TRUE(type_command(term, ". " SOURCE_DIR "/shell/quoral.sh")) << term.dump();
  expect_lines_run_by_the_shell(term, "quoral launch.ini");
}

TEST_F(Launching, ThroughTheShellIntegrationInFish) {
  if (!installed("fish")) GTEST_SKIP() << "fish is not installed";
  PtyTerminal term(interactive_fish({.env = {std::string(kPath), tmpdir()}, .cwd = dir_.string()},
                                    dir_ / "home"));
  ASSERT_TRUE(term.started()) << term.error();
  ASSERT_TRUE(type_command(term, "source " SOURCE_DIR "/shell/quoral.fish")) << term.dump();
  expect_lines_run_by_the_shell(term, "quoral launch.ini", kFish);
}

// Ctrl+C at QUORAL's menu: fish goes on with the function, which removes the
// hand-off file and returns the code of an end by SIGINT; the shell stays.
TEST_F(Launching, TheBreakKeyInFishLeavesNothingBehind) {
  if (!installed("fish")) GTEST_SKIP() << "fish is not installed";
  PtyTerminal term(interactive_fish({.env = {std::string(kPath), tmpdir()}, .cwd = dir_.string()},
                                    dir_ / "home"));
  ASSERT_TRUE(term.started()) << term.error();
  ASSERT_TRUE(type_command(term, "source " SOURCE_DIR "/shell/quoral.fish")) << term.dump();
  ASSERT_TRUE(type_command(term, "quoral launch.ini")) << term.dump();
  ASSERT_TRUE(term.wait_for_text("Enter Choice:")) << term.dump();
  ASSERT_TRUE(term.type("\x03")) << term.dump();
  ASSERT_TRUE(type_command(term, "echo status=$status")) << term.dump();
  ASSERT_TRUE(term.wait_for_text("status=130")) << term.dump();
  EXPECT_EQ(files_in(dir_ / "tmp"), "") << "the hand-off file is left";
  EXPECT_FALSE(term.screen().find_text("launched-")) << term.dump();
}

// Without the integration the keystrokes go into the terminal's input queue,
// which the shell reads once QUORAL has ended.
TEST_F(Launching, ThroughTheTerminalsInputWithoutTheIntegration) {
  if (!tiocsti_allowed()) GTEST_SKIP() << "TIOCSTI is switched off (dev.tty.legacy_tiocsti)";
  PtyTerminal term(
      interactive_bash({.env = {std::string(kPath), "QUORAL_TYPEAHEAD"}, .cwd = dir_.string()}));
  ASSERT_TRUE(term.started()) << term.error();
  ASSERT_TRUE(type_command(term, "QUORAL launch.ini")) << term.dump();
  ASSERT_TRUE(term.wait_for_text("Enter Choice:")) << term.dump();
  ASSERT_TRUE(term.type("1")) << term.dump();
  ASSERT_TRUE(term.wait_for([&] {
    return term.screen().find_text("launched-/tmp") ||
           term.screen().find_text("could not be handed to the shell");
  })) << term.dump();
  if (term.screen().find_text("could not be handed to the shell"))
    GTEST_SKIP() << "the kernel refused TIOCSTI\n" << term.dump();
  ASSERT_TRUE(wait_for_prompt(term)) << term.dump();
  expect_shown_as_typed(term);
  ASSERT_TRUE(type_command(term, "echo \"dir=$PWD\"")) << term.dump();
  ASSERT_TRUE(term.wait_for_text("dir=/tmp")) << term.dump();
  const std::vector<std::string> lines = history(term);
  const auto ran = std::find(lines.begin(), lines.end(), "QUORAL launch.ini");
  ASSERT_GE(lines.end() - ran, 3) << ::testing::PrintToString(lines);
  EXPECT_EQ(ran[1], "cd /tmp");
  EXPECT_EQ(ran[2], "echo launched-$PWD");
}

}  // namespace
}  // namespace e2e

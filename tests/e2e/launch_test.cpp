// .LAUNCH from a real interactive shell: the queued command lines run in the
// shell that started QUORAL, after it has ended, as if typed there; through
// the shell integration (bash and zsh) and through the terminal's input.

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "harness/pty_terminal.h"
#include "harness/shell.h"
#include "program_run.h"

namespace e2e {
namespace {

constexpr std::string_view kPath = "PATH=" BIN_DIR ":/usr/bin:/bin";

bool tiocsti_allowed() {
  std::ifstream legacy("/proc/sys/dev/tty/legacy_tiocsti");
  int on = 1;
  return !(legacy >> on) || on != 0;
}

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

bool zsh_installed() {
  return access("/usr/bin/zsh", X_OK) == 0 || access("/bin/zsh", X_OK) == 0;
}

class Launching : public ProgramFiles {
 protected:
  // The queued lines change the shell's directory, then show it.
  void SetUp() override {
    ProgramFiles::SetUp();
    write_lines("launch.ini", {"Launching", ".LAUNCH (*cd /tmp;echo launched-$PWD*)", "never"});
  }

  // The shell's history as its own listing shows it, without the numbers.
  std::vector<std::string> history(PtyTerminal& term) {
    const std::string file = (dir_ / "history").string();
    // The marker is computed, so that only the output shows it, not the echo.
    if (!type_command(term, "history > " + file + "; echo listed-$((6*7))") ||
        !term.wait_for_text("listed-42"))
      return {};
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      const size_t text = line.find_first_not_of(" *0123456789");
      lines.push_back(text == std::string::npos ? "" : line.substr(text));
    }
    return lines;
  }

  // Runs the launch file from the shell and checks what the shell then did:
  // the echo ran after the cd, the shell stays in /tmp, and both lines are in
  // its history right after the command that ran QUORAL.
  void expect_lines_run_by_the_shell(PtyTerminal& term, const std::string& command) {
    ASSERT_TRUE(type_command(term, command)) << term.dump();
    ASSERT_TRUE(term.wait_for_text("launched-/tmp")) << term.dump();
    ASSERT_TRUE(wait_for_prompt(term)) << term.dump();
    EXPECT_FALSE(term.screen().find_text("never")) << term.dump();
    ASSERT_TRUE(type_command(term, "echo \"status=$? dir=$PWD\"")) << term.dump();
    ASSERT_TRUE(term.wait_for_text("status=0 dir=/tmp")) << term.dump();
    const std::vector<std::string> lines = history(term);
    const auto ran = std::find(lines.begin(), lines.end(), command);
    ASSERT_NE(ran, lines.end()) << ::testing::PrintToString(lines);
    ASSERT_GE(lines.end() - ran, 3) << ::testing::PrintToString(lines);
    EXPECT_EQ(ran[1], "cd /tmp") << ::testing::PrintToString(lines);
    EXPECT_EQ(ran[2], "echo launched-$PWD") << ::testing::PrintToString(lines);
  }
};

TEST_F(Launching, ThroughTheShellIntegrationInBash) {
  PtyTerminal term(interactive_bash({.env = {std::string(kPath)}, .cwd = dir_.string()}));
  ASSERT_TRUE(term.started()) << term.error();
  ASSERT_TRUE(type_command(term, ". " SOURCE_DIR "/shell/quoral.sh")) << term.dump();
  expect_lines_run_by_the_shell(term, "quoral launch.ini");
}

TEST_F(Launching, ThroughTheShellIntegrationInZsh) {
  if (!zsh_installed()) GTEST_SKIP() << "zsh is not installed";
  PtyTerminal term(interactive_zsh({.env = {std::string(kPath)}, .cwd = dir_.string()}));
  ASSERT_TRUE(term.started()) << term.error();
  ASSERT_TRUE(type_command(term, ". " SOURCE_DIR "/shell/quoral.sh")) << term.dump();
  expect_lines_run_by_the_shell(term, "quoral launch.ini");
}

// Without the integration the keystrokes go into the terminal's input queue,
// which the shell reads once QUORAL has ended.
TEST_F(Launching, ThroughTheTerminalsInputWithoutTheIntegration) {
  if (!tiocsti_allowed()) GTEST_SKIP() << "TIOCSTI is switched off (dev.tty.legacy_tiocsti)";
  PtyTerminal term(
      interactive_bash({.env = {std::string(kPath), "QUORAL_TYPEAHEAD"}, .cwd = dir_.string()}));
  ASSERT_TRUE(term.started()) << term.error();
  ASSERT_TRUE(type_command(term, "QUORAL launch.ini")) << term.dump();
  ASSERT_TRUE(term.wait_for([&] {
    return term.screen().find_text("launched-/tmp") ||
           term.screen().find_text("could not be handed to the shell");
  })) << term.dump();
  if (term.screen().find_text("could not be handed to the shell"))
    GTEST_SKIP() << "the kernel refused TIOCSTI\n" << term.dump();
  EXPECT_TRUE(term.screen().find_text("e2e$ cd /tmp")) << "read as typed\n" << term.dump();
  ASSERT_TRUE(wait_for_prompt(term)) << term.dump();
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

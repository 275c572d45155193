// The shells' completions as a user meets them: Tab at an interactive
// prompt in bash (with bash-completion) and zsh (with compinit) completes a
// command-file name typed in another letter case, and lists the .INI files
// before the other names.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness/pty_terminal.h"
#include "harness/shell.h"
#include "program_run.h"

namespace e2e {
namespace {

constexpr std::string_view kPath = "PATH=" BIN_DIR ":/usr/bin:/bin";

struct CompletingShell {
  std::string name;
  std::string setup;  // typed at the first prompt: loads the completion system and ours
};

void PrintTo(const CompletingShell& shell, std::ostream* os) {
  *os << shell.name;
}

Launch shell_launch(const CompletingShell& shell, const std::string& dir) {
  Launch base{.env = {std::string(kPath)}, .cwd = dir};
  if (shell.name == "bash") return interactive_bash(base);
  base.argv = {"zsh", "-f", "-i"};
  base.env.insert(base.env.end(), {"PS1=" + std::string(kShellPrompt), "PROMPT_EOL_MARK=",
                                   "HISTFILE", "ZDOTDIR=/nonexistent", "HOME=" + dir});
  return base;
}

class Completion : public ProgramFiles, public ::testing::WithParamInterface<CompletingShell> {
 protected:
  void SetUp() override {
    ProgramFiles::SetUp();
    const std::string& shell = GetParam().name;
    if (access(("/usr/bin/" + shell).c_str(), X_OK) != 0 &&
        access(("/bin/" + shell).c_str(), X_OK) != 0)
      GTEST_SKIP() << shell << " is not installed";
    if (shell == "bash" && access("/usr/share/bash-completion/bash_completion", R_OK) != 0)
      GTEST_SKIP() << "bash-completion is not installed";
    for (const char* name : {"DEMO.INI", "alpha.txt", "other.ini", "zeta.txt"})
      write_lines(name, {".END"});
  }
};

TEST_P(Completion, CompletesNamesInAnyCaseTheIniFilesFirst) {
  PtyTerminal term(shell_launch(GetParam(), dir_.string()));
  ASSERT_TRUE(term.started()) << term.error();
  ASSERT_TRUE(type_command(term, GetParam().setup)) << term.dump();
  ASSERT_TRUE(wait_for_prompt(term)) << term.dump();
  // One match, typed in lower case.
  ASSERT_TRUE(term.type("QUORAL dem\t")) << term.dump();
  ASSERT_TRUE(term.wait_for_text("QUORAL DEMO.INI")) << term.dump();
  ASSERT_TRUE(term.type("\x15")) << term.dump();  // Ctrl+U: the line emptied
  ASSERT_TRUE(wait_for_prompt(term)) << term.dump();
  // Every name: the command files are listed first.
  ASSERT_TRUE(term.type("quoral-check \t\t")) << term.dump();
  ASSERT_TRUE(term.wait_for_text("zeta.txt")) << term.dump();
  ASSERT_TRUE(term.wait_quiet()) << term.dump();
  std::vector<std::optional<Position>> at;
  for (const char* name : {"DEMO.INI", "other.ini", "alpha.txt", "zeta.txt"})
    at.push_back(term.screen().find_text(name));
  for (const std::optional<Position>& p : at) ASSERT_TRUE(p) << term.dump();
  auto before = [](Position a, Position b) {
    return a.row < b.row || (a.row == b.row && a.col < b.col);
  };
  EXPECT_TRUE(before(*at[0], *at[2]) && before(*at[1], *at[2])) << term.dump();
  EXPECT_TRUE(before(*at[0], *at[3]) && before(*at[1], *at[3])) << term.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Shells, Completion,
    ::testing::Values(
        CompletingShell{"bash", ". /usr/share/bash-completion/bash_completion; . " SOURCE_DIR
                                "/shell/completion/quoral.bash"},
        CompletingShell{"zsh", "fpath=(" SOURCE_DIR
                               "/shell/completion $fpath); autoload -U compinit; compinit -u -D"}),
    [](const auto& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace e2e

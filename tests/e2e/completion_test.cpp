// The shells' completions as a user meets them: Tab at an interactive
// prompt in bash (with bash-completion) and zsh (with compinit) completes a
// command-file name typed in another letter case, and lists the .INI files
// before the other names; in these and in fish, Tab completes the options of
// QUORAL-CHECK and QUORAL-SNAP and the key names of QUORAL-SNAP's --keys,
// and what it puts on the line is a name that exists in its own case.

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
    const std::string missing = completion_missing(GetParam().name);
    if (!missing.empty()) GTEST_SKIP() << missing;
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

// An interactive fish with the harness's prompt, in a home of the test's
// own, without greeting or autosuggestions.
Launch interactive_fish(const std::string& dir) {
  const std::filesystem::path config = std::filesystem::path(dir) / "home" / "config" / "fish";
  std::filesystem::create_directories(config);
  std::ofstream(config / "config.fish")
      << "set -g fish_greeting\n"
      << "set -g fish_autosuggestion_enabled 0\n"
      << "function fish_prompt; printf '%s' '" << kShellPrompt << "'; end\n"
      << "function fish_right_prompt; end\n"
      << "function fish_title; end\n";
  const std::string home = (std::filesystem::path(dir) / "home").string();
  return Launch{.argv = {"fish", "-i"},
                .env = {std::string(kPath), "HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config",
                        "XDG_DATA_HOME=" + home + "/data"},
                .cwd = dir};
}

Launch any_shell_launch(const CompletingShell& shell, const std::string& dir) {
  return shell.name == "fish" ? interactive_fish(dir) : shell_launch(shell, dir);
}

struct TabCase {
  const char* typed;     // then Tab
  const char* expected;  // the line then
  // In fish, where a bare "{" starts a brace expansion, the keys are typed
  // in quotes; nullptr: as above.
  const char* fish_typed = nullptr;
  const char* fish_expected = nullptr;
};

const TabCase kTabCases[] = {
    {"quoral-check --p", "quoral-check --pc"},
    {"QUORAL-SNAP --ev", "QUORAL-SNAP --every-wait"},
    {"quoral-snap --format s", "quoral-snap --format svg"},
    {"quoral-snap --keys {Ent", "quoral-snap --keys {Enter}", "quoral-snap --keys '{Ent",
     "quoral-snap --keys '{Enter}'"},
    {"quoral-snap --keys a{Ctrl+F1}{Bac", "quoral-snap --keys a{Ctrl+F1}{Backspace}",
     "quoral-snap --keys 'a{Ctrl+F1}{Bac", "quoral-snap --keys 'a{Ctrl+F1}{Backspace}'"},
    {"QUORAL-SNAP oth", "QUORAL-SNAP other.ini"},
};

class TabCompletion : public ProgramFiles, public ::testing::WithParamInterface<CompletingShell> {
 protected:
  void SetUp() override {
    ProgramFiles::SetUp();
    const std::string missing = completion_missing(GetParam().name);
    if (!missing.empty()) GTEST_SKIP() << missing;
    for (const char* name : {"MENU.INI", "menu.ini", "other.ini"}) write_lines(name, {".END"});
  }
  // The command line as it stands after the prompt, its trailing blanks off.
  static std::string line_after_prompt(const PtyTerminal& term) {
    const std::string row = term.row_text(term.cursor().row);
    const size_t at = row.rfind(kShellPrompt);
    std::string line = at == std::string::npos ? row : row.substr(at + kShellPrompt.size());
    return line.substr(0, line.find_last_not_of(' ') + 1);
  }
};

TEST_P(TabCompletion, CompletesOptionsKeyNamesAndNamesThatExist) {
  PtyTerminal term(any_shell_launch(GetParam(), dir_.string()));
  ASSERT_TRUE(term.started()) << term.error();
  ASSERT_TRUE(type_command(term, GetParam().setup)) << term.dump();
  const bool fish = GetParam().name == "fish";
  for (const TabCase& c : kTabCases) {
    const char* typed = fish && c.fish_typed ? c.fish_typed : c.typed;
    const char* expected = fish && c.fish_expected ? c.fish_expected : c.expected;
    ASSERT_TRUE(wait_for_prompt(term)) << term.dump();
    ASSERT_TRUE(term.type(std::string(typed) + "\t")) << term.dump();
    EXPECT_TRUE(term.wait_for_text(expected)) << typed << "\n" << term.dump();
    ASSERT_TRUE(term.type("\x15")) << term.dump();  // Ctrl+U: the line emptied
  }
  // Two names that differ only in case: the word that Tab leaves is the
  // start of one of them in its own case, never a mix of both.
  ASSERT_TRUE(wait_for_prompt(term)) << term.dump();
  ASSERT_TRUE(term.type("quoral me\t")) << term.dump();
  ASSERT_TRUE(term.wait_quiet()) << term.dump();
  const std::string line = line_after_prompt(term);
  ASSERT_TRUE(line.starts_with("quoral ")) << term.dump();
  const std::string word = line.substr(7);
  EXPECT_TRUE(std::string("menu.ini").starts_with(word) ||
              std::string("MENU.INI").starts_with(word))
      << "[" << word << "]\n"
      << term.dump();
  // zsh and fish take the name in the case typed; bash leaves the word.
  if (GetParam().name != "bash") {
    EXPECT_EQ(word, "menu.ini") << term.dump();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shells, TabCompletion,
    ::testing::Values(
        CompletingShell{"bash", ". /usr/share/bash-completion/bash_completion; . " SOURCE_DIR
                                "/shell/completion/quoral.bash"},
        CompletingShell{"zsh", "fpath=(" SOURCE_DIR
                               "/shell/completion $fpath); autoload -U compinit; compinit -u -D"},
        CompletingShell{"fish", "source " SOURCE_DIR "/shell/completion/quoral.fish"}),
    [](const auto& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace e2e

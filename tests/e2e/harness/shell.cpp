#include "harness/shell.h"

#include <unistd.h>

#include <fstream>
#include <string>

namespace e2e {

Launch interactive_bash(Launch base) {
  base.argv = {"bash", "--norc", "--noprofile", "-i"};
  std::vector<std::string> env = {
      "PS1=" + std::string(kShellPrompt),
      "PS2=> ",
      "PROMPT_COMMAND",
      "HISTFILE=/dev/null",
      "INPUTRC=/dev/null",
      "BASH_ENV",
      "ENV",
  };
  env.insert(env.end(), base.env.begin(), base.env.end());  // the test's own entries win
  base.env = std::move(env);
  return base;
}

Launch interactive_zsh(Launch base) {
  base.argv = {"zsh", "-f", "-i", "+o", "promptsp"};
  std::vector<std::string> env = {
      "PS1=" + std::string(kShellPrompt),
      "PROMPT=" + std::string(kShellPrompt),
      "RPROMPT",
      "HISTFILE",
      "ZDOTDIR=/nonexistent",
  };
  // Entries are applied in order and a later one replaces an earlier one of the same name, so
  // base's go last.
  env.insert(env.end(), base.env.begin(), base.env.end());
  base.env = std::move(env);
  return base;
}

Launch interactive_fish(Launch base, const std::filesystem::path& home) {
  std::filesystem::create_directories(home / "config" / "fish");
  std::ofstream(home / "config" / "fish" / "config.fish")
      << "set -g fish_greeting\n"
      << "set -g fish_autosuggestion_enabled 0\n"
      << "function fish_prompt; printf '%s' '" << kShellPrompt << "'; end\n"
      << "function fish_right_prompt; end\n"
      << "function fish_title; end\n";
  base.argv = {"fish", "-i"};
  std::vector<std::string> env = {"HOME=" + home.string(),
                                  "XDG_CONFIG_HOME=" + (home / "config").string(),
                                  "XDG_DATA_HOME=" + (home / "data").string()};
  env.insert(env.end(), base.env.begin(), base.env.end());
  base.env = std::move(env);
  return base;
}

bool installed(std::string_view shell) {
  for (const char* dir : {"/usr/bin/", "/bin/"})
    if (access((dir + std::string(shell)).c_str(), X_OK) == 0) return true;
  return false;
}

std::string completion_missing(std::string_view shell) {
  if (!installed(shell)) return std::string(shell) + " is not installed";
  if (shell == "bash" && access("/usr/share/bash-completion/bash_completion", R_OK) != 0)
    return "bash-completion is not installed";
  return "";
}

bool tiocsti_allowed() {
  std::ifstream legacy("/proc/sys/dev/tty/legacy_tiocsti");
  int on = 1;
  return !(legacy >> on) || on != 0;
}

bool at_prompt(const PtyTerminal& term) {
  const Emulator& screen = term.screen();
  Position cursor = term.cursor();
  // Columns count from 1: a prompt alone on its row fills 1 to 5 and puts the cursor at 6.
  std::string before = screen.text(cursor.row, 1, cursor.col - 1);
  std::string after = screen.text(cursor.row, cursor.col, screen.cols());
  return before.ends_with(kShellPrompt) && after.find_first_not_of(' ') == std::string::npos;
}

bool wait_for_prompt(PtyTerminal& term, Ms timeout) {
  return term.wait_for([&] { return at_prompt(term); }, timeout);
}

bool type_command(PtyTerminal& term, std::string_view command, Ms timeout) {
  // The timeout bounds only the wait for the prompt; type_line runs under its own default.
  return wait_for_prompt(term, timeout) && term.type_line(command);
}

std::vector<std::string> shell_history(PtyTerminal& term, std::string_view listing,
                                       std::string_view fortytwo,
                                       const std::filesystem::path& file) {
  if (!type_command(term, std::string(listing) + " > " + file.string() + "; echo listed-" +
                              std::string(fortytwo)) ||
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

}  // namespace e2e

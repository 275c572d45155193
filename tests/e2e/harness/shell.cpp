/*
 * Starts a shell with a fixed prompt string, then looks for that string beside the emulator's
 * cursor to tell when a command can be typed.
 */
#include "harness/shell.h"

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

}  // namespace e2e

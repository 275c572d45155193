#pragma once
// An interactive bash or zsh in the pseudo-terminal, for tests where a
// program runs from a shell: what it leaves on the screen, the keystrokes it
// hands to the shell (TIOCSTI) that the shell then reads as typed, and job
// control (the shell is the session leader; each command is a job).
//
//   e2e::PtyTerminal term(e2e::interactive_bash({.cwd = dir}));
//   ASSERT_TRUE(e2e::type_command(term, BIN_DIR "/QUORAL menu.qrl")) << term.dump();
//   ...
//   ASSERT_TRUE(e2e::wait_for_prompt(term)) << term.dump();

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "harness/pty_terminal.h"

namespace e2e {

inline constexpr std::string_view kShellPrompt = "e2e$ ";  // PS1 of interactive_bash

// bash --norc --noprofile -i with PS1 kShellPrompt, no history file and no
// inputrc, over base (its env, cwd, size, prefill; argv is replaced).
Launch interactive_bash(Launch base = {});
// zsh -f -i with the same prompt, no history file and no partial-line mark.
Launch interactive_zsh(Launch base = {});
// fish -i with the same prompt, without greeting or autosuggestions, its
// configuration and history in home (HOME, XDG_CONFIG_HOME and
// XDG_DATA_HOME, which base's env may set otherwise).
Launch interactive_fish(Launch base, const std::filesystem::path& home);

// Whether the shell is installed in /usr/bin or /bin.
bool installed(std::string_view shell);
// Why the shell cannot complete words here: it is not installed, or for
// bash the bash-completion package is not. Empty where it can.
std::string completion_missing(std::string_view shell);
// Whether a program may push keystrokes into its terminal's input
// (TIOCSTI): current kernels can switch it off (dev.tty.legacy_tiocsti).
bool tiocsti_allowed();

// The prompt stands just left of the cursor with nothing after it: the shell
// is waiting for a command.
bool at_prompt(const PtyTerminal& term);
bool wait_for_prompt(PtyTerminal& term, Ms timeout = kTimeout);

// Waits for the prompt, then types the command and Enter; false if the
// prompt never came or the keys could not be written.
bool type_command(PtyTerminal& term, std::string_view command, Ms timeout = kTimeout);

// The shell's history as its own listing command shows it, oldest first,
// the numbers and marks before each entry dropped; written through `file`.
// `fortytwo` is how the shell computes 42: the marker that ends the wait
// shows in the output only, not in the echo of the typed command. Empty
// where the listing never came.
std::vector<std::string> shell_history(PtyTerminal& term, std::string_view listing,
                                       std::string_view fortytwo,
                                       const std::filesystem::path& file);

}  // namespace e2e

#pragma once
// Handing queued keystrokes to the command interpreter that started the
// program, by the first means at hand: the shell integration's file, the
// terminal's input (TIOCSTI), or else nothing, with a line that says so.

#include <termios.h>

#include <string>
#include <string_view>

namespace console {

enum class Handed {
  kFile,      // written to the file QUORAL_TYPEAHEAD names
  kTerminal,  // pushed into the terminal's input
  kRefused,   // no means took the whole text: nothing was handed over
};

// The terminal the keystrokes may be pushed into.
struct InputTerminal {
  int fd = -1;             // the controlling terminal; -1 for none
  termios found{};         // its modes as the console found them (erase byte, ICRNL)
  bool has_modes = false;  // found holds them
};

// Hands the text over. typeahead_file is the value of QUORAL_TYPEAHEAD
// (null or empty: none). With the file, its content is replaced.
Handed hand_to_shell(std::string_view keystrokes, const char* typeahead_file,
                     const InputTerminal& terminal);

}  // namespace console

#pragma once
// Keystroke texts in the forms they are handed to the calling shell in:
// lines for the shell integration's file, and terminal input bytes for
// TIOCSTI. Pure, so that it is tested without a shell or a terminal.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace console {

// The most a terminal's input queue takes at once (Linux: 4096 bytes, one
// kept free). A text that needs more is refused whole, never cut.
inline constexpr size_t kTerminalInputMax = 4095;

// One line per command line: each CR ends a line; an extended keystroke (a
// 0 byte and its code, or a 0 byte at the very end) is left out. What
// follows the last CR is written as a last line without a line end.
std::string typeahead_file_text(std::string_view keystrokes);

// The bytes to push into the terminal's input: every keystroke as typed, an
// extended one as the bytes of its terminal key (left out when no key sends
// it). With icrnl, the terminal's own CR-to-LF translation of typed input is
// applied, as the bytes are pushed while that translation is off.
std::string terminal_input(std::string_view keystrokes, uint8_t erase, bool icrnl);

}  // namespace console

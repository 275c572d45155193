#pragma once
// What the renderer needs to know of the terminal that the terminfo database
// does not get from the emulator itself: whether it erases in the background
// colour of the SGR state (the bce flag), and whether it repeats a character
// (the rep string). Read straight from the compiled entry, so that no curses
// library is loaded for two capabilities.

#include <optional>
#include <string>
#include <string_view>

namespace console::terminfo {

struct Capabilities {
  bool back_colour_erase = false;  // bce: erased cells take the pen's background
  bool repeat = false;             // rep: REP repeats the last character
};

// The capabilities of a compiled terminfo entry (legacy or 32-bit number
// format); nullopt when the bytes are no such entry. A string that the bytes
// end before counts as absent.
std::optional<Capabilities> capabilities_in(std::string_view compiled);

// The start of term's compiled entry (enough for its flags), looked for
// where the terminfo library looks: $TERMINFO, ~/.terminfo, $TERMINFO_DIRS,
// then the system's directories. Empty when there is none (or term names no
// plain entry).
std::string entry_of(std::string_view term);

// The capabilities of the terminal named by term; none when unknown, as
// painting every cell is right on every terminal.
Capabilities capabilities(const char* term);

}  // namespace console::terminfo

#pragma once
// What the renderer needs to know of the terminal that the terminfo database
// does not get from the emulator itself: whether it erases in the background
// colour of the SGR state (the bce flag). Read straight from the compiled
// entry, so that no curses library is loaded for one flag.

#include <optional>
#include <string>
#include <string_view>

namespace console::terminfo {

// The bce flag of a compiled terminfo entry (legacy or 32-bit number format);
// nullopt when the bytes are no such entry.
std::optional<bool> back_colour_erase_in(std::string_view compiled);

// The start of term's compiled entry (enough for its flags), looked for
// where the terminfo library looks: $TERMINFO, ~/.terminfo, $TERMINFO_DIRS,
// then the system's directories. Empty when there is none (or term names no
// plain entry).
std::string entry_of(std::string_view term);

// Whether the terminal named by term erases in the pen's background; false
// when unknown, as painting blanks is right on every terminal.
bool back_colour_erase(const char* term);

}  // namespace console::terminfo

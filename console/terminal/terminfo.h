#pragma once
// What the console needs to know of the terminal that it cannot ask the
// terminal itself: whether it places the cursor at all (cup), how many
// colours it shows, whether it erases in the background colour of the SGR
// state (bce), whether it repeats a character (rep), and its alternate
// character set (acsc, smacs, rmacs, enacs). Read straight from the compiled
// entry, so that no curses library is loaded for a handful of capabilities.

#include <optional>
#include <string>
#include <string_view>

namespace console::terminfo {

struct Capabilities {
  bool known = false;              // an entry was found: the rest is its word
  bool back_colour_erase = false;  // bce: erased cells take the pen's background
  bool repeat = false;             // rep: REP repeats the last character
  bool cursor_address = false;     // cup: the cursor can be put on any cell
  int colours = -1;                // colors: how many; -1 when the entry gives none
  // The alternate character set: acsc's pairs (a VT100 graphic's name, what
  // this terminal takes for it), and the strings that switch it on, off, and
  // enable it once; empty where the entry has none. Padding is left out.
  std::string acs_pairs{}, acs_on{}, acs_off{}, acs_enable{};
};

// The capabilities of a compiled terminfo entry (legacy or 32-bit number
// format); nullopt when the bytes are no such entry. A string that the bytes
// end before counts as absent.
std::optional<Capabilities> capabilities_in(std::string_view compiled);

// The bytes of term's compiled entry, looked for
// where the terminfo library looks: $TERMINFO, ~/.terminfo, $TERMINFO_DIRS,
// then the system's directories. Empty when there is none (or term names no
// plain entry).
std::string entry_of(std::string_view term);

// The capabilities of the terminal named by term; none, and not known,
// when there is no entry: the caller then takes what most terminals have.
Capabilities capabilities(const char* term);

}  // namespace console::terminfo

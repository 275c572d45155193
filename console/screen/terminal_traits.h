#pragma once
// What the renderer may rely on in the terminal it draws on: how it shows
// colour, whether an erase takes the pen's background, whether it repeats
// a character. From the environment and TERM's terminfo entry.

#include "console/screen/colour.h"
#include "console/terminal/terminfo.h"

namespace console {

struct TerminalTraits {
  ColourMode colour = ColourMode::kAnsi16;
  bool back_colour_erase = false;  // erased cells take the pen's background
  bool repeat = false;             // REP repeats the character before it
};

// The variables the traits are read from; each may be null (unset).
struct TraitsEnvironment {
  const char* colorterm = nullptr;  // COLORTERM
  const char* no_color = nullptr;   // NO_COLOR
  const char* sty = nullptr;        // STY: set in a GNU screen window
};

// The traits of a terminal with TERM's capabilities caps. Inside GNU screen
// neither 24-bit colour, back-colour erase nor REP is relied on, whatever
// TERM's entry claims: screen passes none of them through in its usual
// set-ups, while users often give its windows an xterm TERM.
TerminalTraits traits_of(const TraitsEnvironment& env, terminfo::Capabilities caps);

// The traits of the terminal this process runs in.
TerminalTraits traits_of_this_terminal();

}  // namespace console

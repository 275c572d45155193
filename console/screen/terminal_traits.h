#pragma once
// What the renderer may rely on in the terminal it draws on: whether it can
// place the cursor at all, how it shows colour, whether an erase takes the
// pen's background, whether it repeats a character, which characters it
// shows. From the environment, the locale's encoding and TERM's terminfo
// entry.

#include <string>
#include <string_view>

#include "console/screen/colour.h"
#include "console/screen/glyph_set.h"
#include "console/terminal/terminfo.h"

namespace console {

struct TerminalTraits {
  ColourMode colour = ColourMode::kAnsi16;
  bool back_colour_erase = false;  // erased cells take the pen's background
  bool repeat = false;             // REP repeats the character before it (ASCII only)
  bool addressable = true;         // the cursor can be put on any cell: the screen can be shown
  GlyphMode glyphs = GlyphMode::kUtf8;
  AlternateSet alternate_set{};   // the terminal's alternate character set, for kAlternateSet
  bool glyphs_value_bad = false;  // QUORAL_GLYPHS named no choice: it was not followed
};

inline constexpr char kGlyphsVariable[] = "QUORAL_GLYPHS";

// The variables the traits are read from; each may be null (unset).
struct TraitsEnvironment {
  const char* colorterm = nullptr;  // COLORTERM
  const char* no_color = nullptr;   // NO_COLOR
  const char* sty = nullptr;        // STY: set in a GNU screen window
  const char* tmux = nullptr;       // TMUX: set in a tmux pane
  const char* glyphs = nullptr;     // QUORAL_GLYPHS: utf-8, acs or ascii
  bool utf8_locale = true;          // the locale's codeset is UTF-8
};

// The traits of a terminal with TERM's capabilities caps. Inside GNU screen
// neither 24-bit colour, back-colour erase nor REP is relied on, whatever
// TERM's entry claims: screen passes none of them through in its usual
// set-ups, while users often give its windows an xterm TERM. Inside tmux
// REP is not relied on either (it repeats no character outside ASCII, and
// many of the terminals that an xterm TERM names lack it). An entry that
// gives no colours (vt100, vt220, xterm-mono) is drawn as with NO_COLOR; one
// without cursor addressing (dumb) cannot show the screen. An unknown TERM
// is taken as most terminals are: colour and cursor addressing.
TerminalTraits traits_of(const TraitsEnvironment& env, const terminfo::Capabilities& caps);

// The traits of the terminal this process runs in.
TerminalTraits traits_of_this_terminal();

// The line for standard error (its end included) where the terminal cannot
// show the screen: program runs as without a terminal.
std::string unshowable_line(std::string_view program, const char* term);
// The line where QUORAL_GLYPHS named no choice.
std::string glyphs_complaint(std::string_view program, const char* value);

}  // namespace console

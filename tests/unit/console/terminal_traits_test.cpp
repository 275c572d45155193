#include "console/screen/terminal_traits.h"

#include <gtest/gtest.h>

namespace console {
namespace {

terminfo::Capabilities xterm_like() {
  terminfo::Capabilities caps;
  caps.known = true;
  caps.back_colour_erase = caps.repeat = caps.cursor_address = true;
  caps.colours = 256;
  caps.acs_pairs = "lqkxmj";
  caps.acs_on = "\x1b(0";
  caps.acs_off = "\x1b(B";
  return caps;
}

// GNU screen (STY set) passes neither 24-bit colour, back-colour erase nor
// REP, whatever the outer terminal exported or TERM's entry claims; tmux
// (TMUX set) no REP; NO_COLOR holds everywhere, and so does an entry that
// gives no colours. An unknown TERM keeps colour and cursor addressing.
TEST(TerminalTraitsTest, FromTheEnvironmentAndTerminfo) {
  const terminfo::Capabilities all = xterm_like();
  terminfo::Capabilities mono = all;
  mono.colours = -1;
  terminfo::Capabilities dumb;
  dumb.known = true;
  const terminfo::Capabilities unknown{};
  struct Case {
    TraitsEnvironment env;
    terminfo::Capabilities caps;
    ColourMode colour;
    bool bce, repeat, addressable;
  } cases[] = {
      {{}, all, ColourMode::kAnsi16, true, true, true},
      {{}, unknown, ColourMode::kAnsi16, false, false, true},
      {{.colorterm = "truecolor"}, all, ColourMode::kTrueColour, true, true, true},
      {{.colorterm = "truecolor", .sty = "1234.pts-1.host"},
       all,
       ColourMode::kAnsi16,
       false,
       false,
       true},
      {{.colorterm = "24bit", .sty = ""}, all, ColourMode::kTrueColour, true, true, true},
      {{.no_color = "1", .sty = "1.x"}, all, ColourMode::kMonochrome, false, false, true},
      {{.no_color = "1"}, all, ColourMode::kMonochrome, true, true, true},
      {{.tmux = "/tmp/tmux-0/default,1,0"}, all, ColourMode::kAnsi16, true, false, true},
      {{.tmux = ""}, all, ColourMode::kAnsi16, true, true, true},
      {{.colorterm = "truecolor"}, mono, ColourMode::kMonochrome, true, true, true},
      {{}, dumb, ColourMode::kMonochrome, false, false, false},
  };
  for (const Case& c : cases) {
    const TerminalTraits got = traits_of(c.env, c.caps);
    const std::string which =
        std::string(c.env.colorterm ? c.env.colorterm : "-") + " / " +
        (c.env.no_color ? c.env.no_color : "-") + " / " + (c.env.sty ? c.env.sty : "-") + " / " +
        (c.env.tmux ? c.env.tmux : "-") + " / " + std::to_string(c.caps.colours);
    EXPECT_EQ(got.colour, c.colour) << which;
    EXPECT_EQ(got.back_colour_erase, c.bce) << which;
    EXPECT_EQ(got.repeat, c.repeat) << which;
    EXPECT_EQ(got.addressable, c.addressable) << which;
  }
}

// The locale's encoding chooses the glyphs, QUORAL_GLYPHS over it; the
// alternate set only where the entry has one, unless it is asked for.
TEST(TerminalTraitsTest, GlyphsFromTheLocaleTheEntryAndTheVariable) {
  const terminfo::Capabilities with_set = xterm_like();
  terminfo::Capabilities without_set = with_set;
  without_set.acs_pairs.clear();
  struct Case {
    const char* glyphs;
    bool utf8_locale;
    const terminfo::Capabilities& caps;
    GlyphMode mode;
    bool bad;
  } cases[] = {
      {nullptr, true, with_set, GlyphMode::kUtf8, false},
      {nullptr, false, with_set, GlyphMode::kAlternateSet, false},
      {nullptr, false, without_set, GlyphMode::kAscii, false},
      {"", false, with_set, GlyphMode::kAlternateSet, false},
      {"ascii", true, with_set, GlyphMode::kAscii, false},
      {"UTF-8", false, with_set, GlyphMode::kUtf8, false},
      {"utf8", false, without_set, GlyphMode::kUtf8, false},
      {"ACS", true, without_set, GlyphMode::kAlternateSet, false},
      {"latin1", true, with_set, GlyphMode::kUtf8, true},
      {"latin1", false, without_set, GlyphMode::kAscii, true},
  };
  for (const Case& c : cases) {
    const TerminalTraits got =
        traits_of({.glyphs = c.glyphs, .utf8_locale = c.utf8_locale}, c.caps);
    const std::string which = std::string(c.glyphs ? c.glyphs : "-") + " / " +
                              (c.utf8_locale ? "utf-8" : "other") + " / " + c.caps.acs_pairs;
    EXPECT_EQ(got.glyphs, c.mode) << which;
    EXPECT_EQ(got.glyphs_value_bad, c.bad) << which;
  }
  // Asked for by name where the entry lists none: the VT100's own set.
  const TerminalTraits forced = traits_of({.glyphs = "acs"}, without_set);
  EXPECT_EQ(forced.alternate_set.on, "\x1b(0");
  EXPECT_NE(forced.alternate_set.pairs.find("qq"), std::string::npos);
  EXPECT_EQ(traits_of({.utf8_locale = false}, with_set).alternate_set.pairs, "lqkxmj");
}

}  // namespace
}  // namespace console

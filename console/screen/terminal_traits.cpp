#include "console/screen/terminal_traits.h"

#include <strings.h>

#include <cstdlib>
#include <optional>

#include "console/terminal/locale_encoding.h"

namespace console {

namespace {

bool set(const char* value) {
  return value != nullptr && *value != '\0';
}

// The choice that QUORAL_GLYPHS names, in any letter case.
std::optional<GlyphMode> named_glyphs(const char* value) {
  if (strcasecmp(value, "utf-8") == 0 || strcasecmp(value, "utf8") == 0) return GlyphMode::kUtf8;
  if (strcasecmp(value, "acs") == 0) return GlyphMode::kAlternateSet;
  if (strcasecmp(value, "ascii") == 0) return GlyphMode::kAscii;
  return std::nullopt;
}

// The locale's encoding chooses, unless QUORAL_GLYPHS does: UTF-8, or else
// the alternate set where the entry has one, or else ASCII alone. Chosen by
// name, the alternate set is the VT100's where the entry gives none.
void choose_glyphs(TerminalTraits& traits, const TraitsEnvironment& env,
                   const terminfo::Capabilities& caps) {
  const AlternateSet of_entry{caps.acs_pairs, caps.acs_on, caps.acs_off, caps.acs_enable};
  const bool entry_has_set = !of_entry.pairs.empty() && !of_entry.on.empty();
  traits.alternate_set = entry_has_set ? of_entry : vt100_alternate_set();
  if (set(env.glyphs)) {
    if (const std::optional<GlyphMode> named = named_glyphs(env.glyphs)) {
      traits.glyphs = *named;
      return;
    }
    traits.glyphs_value_bad = true;
  }
  if (env.utf8_locale)
    traits.glyphs = GlyphMode::kUtf8;
  else
    traits.glyphs = entry_has_set ? GlyphMode::kAlternateSet : GlyphMode::kAscii;
}

}  // namespace

TerminalTraits traits_of(const TraitsEnvironment& env, const terminfo::Capabilities& caps) {
  const bool in_screen = set(env.sty);
  const bool in_tmux = set(env.tmux);
  const bool no_colours = caps.known && caps.colours < 8;
  TerminalTraits traits;
  traits.colour = no_colours ? ColourMode::kMonochrome
                             : colour_mode_from(in_screen ? nullptr : env.colorterm, env.no_color);
  traits.back_colour_erase = caps.back_colour_erase && !in_screen;
  traits.repeat = caps.repeat && !in_screen && !in_tmux;
  traits.addressable = !caps.known || caps.cursor_address;
  choose_glyphs(traits, env, caps);
  return traits;
}

TerminalTraits traits_of_this_terminal() {
  const TraitsEnvironment env{.colorterm = std::getenv("COLORTERM"),
                              .no_color = std::getenv("NO_COLOR"),
                              .sty = std::getenv("STY"),
                              .tmux = std::getenv("TMUX"),
                              .glyphs = std::getenv(kGlyphsVariable),
                              .utf8_locale = locale_encoding().utf8};
  return traits_of(env, terminfo::capabilities(std::getenv("TERM")));
}

}  // namespace console

namespace console {

std::string unshowable_line(std::string_view program, const char* term) {
  return std::string(program) + ": the terminal (TERM=" + (term ? term : "") +
         ") cannot place the cursor and cannot show the screen; running without it\n";
}

std::string glyphs_complaint(std::string_view program, const char* value) {
  std::string shown(value ? value : "");
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return std::string(program) + ": " + kGlyphsVariable + "=\"" + shown +
         "\" names no choice (utf-8, acs or ascii); the locale's encoding chooses\n";
}

}  // namespace console

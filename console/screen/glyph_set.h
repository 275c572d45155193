#pragma once
// What the renderer sends for each byte of a cell: the code page's glyph in
// UTF-8; or, on a terminal that shows no UTF-8, ASCII as it is, box drawing
// and shades through the terminal's alternate character set (the VT100's
// line graphics), and an ASCII look-alike for every other character.

#include <array>
#include <cstdint>
#include <string>

#include "code_pages/code_page.h"

namespace console {

enum class GlyphMode {
  kUtf8,          // every glyph in UTF-8
  kAlternateSet,  // ASCII, with the lines and shades in the alternate set
  kAscii,         // ASCII alone
};

// A terminal's alternate character set, as its terminfo entry gives it.
struct AlternateSet {
  std::string pairs;   // acsc: a VT100 graphic's name, then what this terminal takes for it
  std::string on;      // smacs: the set switched on
  std::string off;     // rmacs: and off again
  std::string enable;  // enacs: sent once before the set is first used; may be empty
};

// The VT100's own: its line graphics, designated into G0 (ESC ( 0, ESC ( B).
AlternateSet vt100_alternate_set();

struct WireGlyph {
  std::string bytes;       // what the terminal is sent
  bool alternate = false;  // sent with the alternate set on
  // The full block, outside UTF-8: a blank whose background is the cell's
  // foreground, which looks the same.
  bool solid = false;
};

class GlyphSet {
 public:
  GlyphSet(const code_pages::CodePage& page, GlyphMode mode, const AlternateSet& set);

  const WireGlyph& operator[](uint8_t byte) const { return glyphs_[byte]; }
  const AlternateSet& alternate_set() const { return set_; }
  GlyphMode mode() const { return mode_; }

 private:
  WireGlyph glyph_of(const code_pages::CodePage& page, uint8_t byte) const;
  std::string through_set(char name) const;

  GlyphMode mode_;
  AlternateSet set_;
  std::array<WireGlyph, 256> glyphs_;
};

}  // namespace console

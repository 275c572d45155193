#include "console/screen/glyph_set.h"

#include <algorithm>
#include <iterator>

#include "code_pages/ascii_lookalike.h"

namespace console {

namespace {

// The full block is never sent as the set's solid block ('0'), which tmux
// shows as a narrow bar and GNU screen as a digit: a blank in the block's
// colour looks the same everywhere.
constexpr char32_t kFullBlock = 0x2588;

struct LineGraphic {
  char32_t ch;
  char name;  // the VT100 graphic that draws it
};

// Box drawing and shades as the VT100's graphics draw them: the set has no
// double lines, so those are drawn single; every shade is its checker board.
// By code point.
constexpr LineGraphic kLineGraphics[] = {
    {0x2500, 'q'}, {0x2502, 'x'}, {0x250C, 'l'}, {0x2510, 'k'}, {0x2514, 'm'}, {0x2518, 'j'},
    {0x251C, 't'}, {0x2524, 'u'}, {0x252C, 'w'}, {0x2534, 'v'}, {0x253C, 'n'}, {0x2550, 'q'},
    {0x2551, 'x'}, {0x2552, 'l'}, {0x2553, 'l'}, {0x2554, 'l'}, {0x2555, 'k'}, {0x2556, 'k'},
    {0x2557, 'k'}, {0x2558, 'm'}, {0x2559, 'm'}, {0x255A, 'm'}, {0x255B, 'j'}, {0x255C, 'j'},
    {0x255D, 'j'}, {0x255E, 't'}, {0x255F, 't'}, {0x2560, 't'}, {0x2561, 'u'}, {0x2562, 'u'},
    {0x2563, 'u'}, {0x2564, 'w'}, {0x2565, 'w'}, {0x2566, 'w'}, {0x2567, 'v'}, {0x2568, 'v'},
    {0x2569, 'v'}, {0x256A, 'n'}, {0x256B, 'n'}, {0x256C, 'n'}, {0x2591, 'a'}, {0x2592, 'a'},
    {0x2593, 'a'},
};

constexpr bool by_code_point(const LineGraphic& a, const LineGraphic& b) {
  return a.ch < b.ch;
}
static_assert(std::is_sorted(std::begin(kLineGraphics), std::end(kLineGraphics), by_code_point));

// The VT100 graphic that draws ch; 0 for none.
char line_graphic(char32_t ch) {
  const auto at = std::lower_bound(std::begin(kLineGraphics), std::end(kLineGraphics),
                                   LineGraphic{ch, 0}, by_code_point);
  return at != std::end(kLineGraphics) && at->ch == ch ? at->name : 0;
}

}  // namespace

AlternateSet vt100_alternate_set() {
  return {"``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x1b(0", "\x1b(B", ""};
}

GlyphSet::GlyphSet(const code_pages::CodePage& page, GlyphMode mode, const AlternateSet& set)
    : mode_(mode), set_(set) {
  for (int byte = 0; byte < 256; ++byte)
    glyphs_[static_cast<size_t>(byte)] = glyph_of(page, static_cast<uint8_t>(byte));
}

WireGlyph GlyphSet::glyph_of(const code_pages::CodePage& page, uint8_t byte) const {
  if (mode_ == GlyphMode::kUtf8) return {std::string(page.glyph_utf8(byte))};
  const char32_t ch = page.to_unicode(byte);
  if (ch == kFullBlock) return {" ", false, true};
  if (mode_ == GlyphMode::kAlternateSet) {
    if (std::string sent = through_set(line_graphic(ch)); !sent.empty()) return {sent, true};
  }
  return {std::string(1, code_pages::ascii_lookalike(ch))};
}

// What the terminal takes for the graphic of that name in its set; empty
// where its set has none.
std::string GlyphSet::through_set(char name) const {
  if (name == 0) return "";
  for (size_t i = 0; i + 1 < set_.pairs.size(); i += 2)
    if (set_.pairs[i] == name) return std::string(1, set_.pairs[i + 1]);
  return "";
}

}  // namespace console

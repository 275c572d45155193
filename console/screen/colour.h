#pragma once
// The SGR forms of PC attributes: the colours of each colour mode, and the
// least that changes the terminal's pen from one attribute to the next.

#include <cstdint>
#include <optional>
#include <string>

namespace console {

enum class ColourMode {
  kAnsi16,      // PC colours as the ANSI colours of the same hue
  kTrueColour,  // the exact VGA palette as 24-bit colour
  kMonochrome,  // no colour: reverse, bold or plain
};

// A colour's red, green and blue in the VGA palette.
struct Rgb {
  uint8_t r, g, b;
};
// The VGA palette's colour for PC colour pc, 0 to 15.
Rgb vga_rgb(int pc);

// COLORTERM "truecolor" or "24bit" gives 24-bit colour; a non-empty
// NO_COLOR gives monochrome and wins. Either may be null.
ColourMode colour_mode_from(const char* colorterm, const char* no_color);

// Whether two attributes look the same in mode (in monochrome many do).
bool same_look(ColourMode mode, uint8_t a, uint8_t b);

// Appends the SGR sequence that turns the terminal's pen from attribute
// from (unknown when empty: then everything is set afresh) into to.
void append_sgr(std::string& out, ColourMode mode, std::optional<uint8_t> from, uint8_t to);

}  // namespace console

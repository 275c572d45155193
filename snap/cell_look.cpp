#include "snap/cell_look.h"

#include "console/screen/colour.h"

namespace snap {

std::string css_colour(int pc) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const console::Rgb rgb = console::vga_rgb(pc);
  std::string css = "#";
  for (uint8_t channel : {rgb.r, rgb.g, rgb.b}) {
    // The high four bits come first: 170 gives "AA".
    css.push_back(kHex[channel >> 4]);
    css.push_back(kHex[channel & 15]);
  }
  return css;
}

std::string markup_text(std::string_view text) {
  std::string out;
  // Going byte by byte is enough, as the bytes of longer UTF-8 characters are all 0x80 or above.
  for (char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string markup_glyph(uint8_t ch, const code_pages::CodePage& page) {
  return markup_text(page.glyph_utf8(ch));
}

// Blinking as the PC's adapter did it, about twice a second, on and off
// alike; a picture that does not animate shows it on.
std::string look_rules(std::string_view fill_property, std::string_view back_property) {
  std::string rules;
  for (int pc = 0; pc < 16; ++pc)
    rules +=
        ".f" + std::to_string(pc) + "{" + std::string(fill_property) + ":" + css_colour(pc) + "}\n";
  // Eight backgrounds, not sixteen, because bit 7 means blink.
  for (int pc = 0; pc < 8; ++pc)
    rules +=
        ".b" + std::to_string(pc) + "{" + std::string(back_property) + ":" + css_colour(pc) + "}\n";
  rules +=
      "@keyframes blink{50%{opacity:0}}\n"
      ".blink,.cursor{animation:blink 0.53s step-end infinite}\n";
  return rules;
}

}  // namespace snap

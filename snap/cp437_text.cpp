/*
 * Decodes one UTF-8 character and looks up its code page 437 code.
 */
#include "snap/cp437_text.h"

#include <cstdint>

#include "console/cp437.h"

namespace snap {

Cp437Character first_character(std::string_view text) {
  const auto lead = static_cast<uint8_t>(text[0]);
  if (lead < 0x80) return {1, lead};
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (length == 1 || text.size() < length) return {1, -1};
  // For lead 0xC3 the mask is 0x1F, leaving 3; a following 0xA9 makes 0xE9.
  char32_t ch = lead & (0x3F >> (length - 1));
  for (size_t i = 1; i < length; ++i) ch = (ch << 6) | (static_cast<uint8_t>(text[i]) & 0x3F);
  return {length, console::cp437::from_unicode(ch)};
}

}  // namespace snap

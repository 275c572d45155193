#pragma once
// Whether a program's message can be shown on a terminal as it stands:
// valid UTF-8, with no control character but the line feeds between lines.

#include <string_view>

#include "code_pages/utf8.h"

namespace test_support {

inline bool terminal_safe(std::string_view text) {
  if (!utf8::is_valid(text)) return false;
  for (size_t i = 0; i < text.size();) {
    const utf8::Decoded d = utf8::decode(text, i);
    if ((d.ch < 32 && d.ch != '\n') || (d.ch >= 127 && d.ch < 0xA0)) return false;
    i += d.length;
  }
  return true;
}

}  // namespace test_support

#include "checker/message_text.h"

#include <cstdint>

#include "code_pages/utf8.h"

namespace quoral {

namespace {

void append_escaped(std::string& out, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    ((out += "\\x") += kHex[byte >> 4]) += kHex[byte & 15];
  }
}

// The C0 controls and DEL; in Unicode the C1 controls too, which a
// terminal in UTF-8 may act on as it does on ESC.
bool is_control(char32_t ch) {
  return ch < 32 || ch == 127;
}
bool is_unicode_control(char32_t ch) {
  return is_control(ch) || (ch >= 0x80 && ch < 0xA0);
}

}  // namespace

std::string page_text_shown(std::string_view bytes, const code_pages::CodePage& page) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<uint8_t>(bytes[i]);
    if (is_control(byte))
      append_escaped(out, bytes.substr(i, 1));
    else if (byte < 128)
      out.push_back(bytes[i]);
    else
      out += page.glyph_utf8(byte);
  }
  return out;
}

std::string linux_text_shown(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const utf8::Decoded d = utf8::decode(text, i);
    if (d.ch == utf8::kInvalid || is_unicode_control(d.ch))
      append_escaped(out, text.substr(i, d.length));
    else
      out.append(text.substr(i, d.length));
    i += d.length;
  }
  return out;
}

}  // namespace quoral

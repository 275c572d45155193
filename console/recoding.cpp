#include "console/recoding.h"

#include <algorithm>

#include "console/utf8.h"

namespace console {

std::string to_code_page(std::string_view utf8_text, const CodePage& page) {
  std::string out;
  out.reserve(utf8_text.size());
  size_t at = 0;
  while (at < utf8_text.size()) {
    // Runs of ASCII, most of any text, go over whole.
    size_t ascii = at;
    while (ascii < utf8_text.size() && static_cast<unsigned char>(utf8_text[ascii]) < 0x80) ++ascii;
    out.append(utf8_text, at, ascii - at);
    if ((at = ascii) == utf8_text.size()) break;
    const utf8::Decoded d = utf8::decode(utf8_text, at);
    const int code = d.ch == utf8::kInvalid ? -1 : page.from_unicode(d.ch);
    out.push_back(code < 0 ? '?' : static_cast<char>(code));
    at += d.length;
  }
  return out;
}

std::string to_utf8(std::string_view bytes, const CodePage& page) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    const char32_t ch = byte < 0x80 ? byte : page.to_unicode(byte);
    utf8::append(out, ch == 0xFFFD && byte >= 0x80 ? U'?' : ch);
  }
  return out;
}

std::string keystrokes_to_utf8(std::string_view keystrokes, const CodePage& page) {
  std::string out;
  size_t at = 0;
  while (at < keystrokes.size()) {
    const size_t zero = std::min(keystrokes.find('\0', at), keystrokes.size());
    out += to_utf8(keystrokes.substr(at, zero - at), page);
    out.append(keystrokes.substr(zero, 2));  // the 0 and the extended code
    at = std::min(zero + 2, keystrokes.size());
  }
  return out;
}

std::u32string unshowable(std::string_view utf8_text, const CodePage& page) {
  std::u32string missing;
  size_t at = 0;
  while (at < utf8_text.size()) {
    const utf8::Decoded d = utf8::decode(utf8_text, at);
    if (d.ch != utf8::kInvalid && page.from_unicode(d.ch) < 0 &&
        missing.find(d.ch) == std::u32string::npos)
      missing.push_back(d.ch);
    at += d.length;
  }
  return missing;
}

std::string from_linux(std::string_view text, const CodePage& page) {
  const utf8::Survey s = utf8::survey(text);
  if (s.invalid == 0 && s.multibyte > 0) return to_code_page(text, page);
  return std::string(text);
}

}  // namespace console

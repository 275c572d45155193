#include "console/recoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "console/utf8.h"

namespace console {

namespace {

// Eight bytes of ASCII at text[at], the commonest case of any text.
bool eight_ascii(std::string_view text, size_t at) {
  uint64_t word;
  std::memcpy(&word, text.data() + at, sizeof word);
  return (word & 0x8080808080808080u) == 0;
}

// The byte for the character at text[at], "?" for none or for a byte that
// begins no valid character, and how many bytes it took. The two-byte forms
// of Latin, Greek and Cyrillic letters, the commonest outside ASCII, are
// read at once.
struct Converted {
  char byte;
  size_t length;
};
Converted convert_one(std::string_view text, size_t at, const CodePage& page) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const auto next = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0;
  utf8::Decoded d{0, 2};
  if (lead >= 0xC2 && lead <= 0xDF && (next & 0xC0) == 0x80)
    d.ch = ((lead & 0x1Fu) << 6) | (next & 0x3Fu);
  else
    d = utf8::decode(text, at);
  const int code = d.ch == utf8::kInvalid ? -1 : page.from_unicode(d.ch);
  return {code < 0 ? '?' : static_cast<char>(code), d.length};
}

// The conversion of to_code_page, written from out on, which may be the
// text's own buffer: it never passes the byte being read.
char* convert(std::string_view text, char* out, const CodePage& page) {
  size_t at = 0;
  while (at < text.size()) {
    if (at + 8 <= text.size() && eight_ascii(text, at)) {
      std::memmove(out, text.data() + at, 8);
      out += 8, at += 8;
    } else if (static_cast<unsigned char>(text[at]) < 0x80) {
      *out++ = text[at++];
    } else {
      const Converted c = convert_one(text, at, page);
      *out++ = c.byte;
      at += c.length;
    }
  }
  return out;
}

}  // namespace

std::string to_code_page(std::string_view utf8_text, const CodePage& page) {
  std::string bytes(utf8_text);
  to_code_page_in_place(bytes, page);
  return bytes;
}

void to_code_page_in_place(std::string& text, const CodePage& page) {
  text.resize(to_code_page_in_place(text.data(), text.size(), 0, page));
}

size_t to_code_page_in_place(char* buffer, size_t size, size_t from, const CodePage& page) {
  const std::string_view text(buffer + from, size - from);
  return static_cast<size_t>(convert(text, buffer, page) - buffer);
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
  return utf8::is_utf8_text(text) ? to_code_page(text, page) : std::string(text);
}

}  // namespace console

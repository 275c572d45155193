#include "code_pages/utf8.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace utf8 {

namespace {

bool continues(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The length that a lead byte announces, and the least character of that
// length: anything below it is an overlong form.
struct Lead {
  size_t length;
  char32_t least;
  char32_t bits;
};
Lead lead_of(unsigned char byte) {
  if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, byte & 0x1Fu};
  if ((byte & 0xF0) == 0xE0) return {3, 0x800, byte & 0x0Fu};
  if (byte >= 0xF0 && byte <= 0xF4) return {4, 0x10000, byte & 0x07u};
  return {0, 0, 0};  // a continuation, C0, C1 or F5 to FF: never a lead
}

}  // namespace

Decoded decode(std::string_view text, size_t at) {
  const auto first = static_cast<unsigned char>(text[at]);
  if (first < 0x80) return {first, 1};
  if (at + 1 < text.size())
    if (const char32_t ch = two_byte_character(first, static_cast<unsigned char>(text[at + 1])))
      return {ch, 2};
  const Lead lead = lead_of(first);
  if (lead.length == 0 || at + lead.length > text.size()) return {kInvalid, 1};
  char32_t ch = lead.bits;
  for (size_t i = 1; i < lead.length; ++i) {
    const auto byte = static_cast<unsigned char>(text[at + i]);
    if (!continues(byte)) return {kInvalid, 1};
    ch = (ch << 6) | (byte & 0x3Fu);
  }
  if (ch < lead.least || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return {kInvalid, 1};
  return {ch, lead.length};
}

// Eight bytes at a time: most of any text is ASCII, in runs between its
// letters that are mostly short.
size_t skip_ascii(std::string_view text, size_t at) {
  constexpr uint64_t kHighBits = 0x8080808080808080u;
  while (at + 8 <= text.size()) {
    uint64_t word;
    std::memcpy(&word, text.data() + at, sizeof word);
    const uint64_t high = word & kHighBits;
    if (high != 0) return at + static_cast<size_t>(std::countr_zero(high)) / 8;
    at += 8;
  }
  while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) ++at;
  return at;
}

void append(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out.push_back(static_cast<char>(ch));
  } else if (ch < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else if (ch < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  }
}

Survey survey(std::string_view text) {
  Survey s;
  s.byte_order_mark = text.starts_with(kByteOrderMark);
  size_t at = s.byte_order_mark ? kByteOrderMark.size() : 0;
  while ((at = skip_ascii(text, at)) < text.size()) {
    const Decoded d = decode(text, at);
    if (d.ch == kInvalid)
      ++s.invalid;
    else
      ++s.multibyte;
    at += d.length;
  }
  return s;
}

bool read_as_utf8(const Survey& s) {
  return s.byte_order_mark || (s.invalid == 0 && s.multibyte > 0);
}

bool read_as_utf8(std::string_view text) {
  return text.starts_with(kByteOrderMark) || is_utf8_text(text);
}

bool is_valid(std::string_view text) {
  for (size_t at = 0; (at = skip_ascii(text, at)) < text.size();) {
    // The commonest letters, of two bytes, are read at once.
    if (at + 1 < text.size() && two_byte_character(static_cast<unsigned char>(text[at]),
                                                   static_cast<unsigned char>(text[at + 1]))) {
      at += 2;
      continue;
    }
    const Decoded d = decode(text, at);
    if (d.ch == kInvalid) return false;
    at += d.length;
  }
  return true;
}

bool is_utf8_text(std::string_view text) {
  return skip_ascii(text, 0) < text.size() && is_valid(text);
}

}  // namespace utf8

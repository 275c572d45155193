#pragma once
// UTF-8 as Linux text is written in: strict decoding (no overlong forms,
// no surrogates, nothing past U+10FFFF) and the survey that tells a UTF-8
// file from one in a DOS code page.

#include <cstddef>
#include <string>
#include <string_view>

namespace utf8 {

inline constexpr char32_t kInvalid = 0xFFFFFFFF;
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The character of the two-byte form lead, next (Latin, Greek and Cyrillic
// letters, the commonest outside ASCII, read at once); 0 where they are not
// one.
inline char32_t two_byte_character(unsigned char lead, unsigned char next) {
  if (lead < 0xC2 || lead > 0xDF || (next & 0xC0) != 0x80) return 0;
  return ((lead & 0x1Fu) << 6) | (next & 0x3Fu);
}

// The character that starts at text[at], and how many bytes it takes; an
// invalid or cut-short form gives kInvalid and takes one byte.
struct Decoded {
  char32_t ch;
  size_t length;
};
Decoded decode(std::string_view text, size_t at);

// The position of the first byte at or after `at` that is not ASCII;
// text.size() when there is none.
size_t skip_ascii(std::string_view text, size_t at);

// ch in UTF-8 after out.
void append(std::string& out, char32_t ch);

// What a text holds, read as UTF-8.
struct Survey {
  bool byte_order_mark = false;  // it starts with one (not counted below)
  size_t multibyte = 0;          // valid characters outside ASCII
  size_t invalid = 0;            // bytes that begin no valid character
};
Survey survey(std::string_view text);

// Whether text is to be read as UTF-8: it starts with a byte-order mark,
// or is valid throughout and holds a character outside ASCII.
bool read_as_utf8(const Survey& s);
bool read_as_utf8(std::string_view text);

// Whether text is valid UTF-8 throughout with a character outside ASCII;
// it stops at the first byte that begins no character.
bool is_utf8_text(std::string_view text);
// Whether text is valid UTF-8 throughout (ASCII alone included).
bool is_valid(std::string_view text);

}  // namespace utf8

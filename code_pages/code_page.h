#pragma once
// The DOS code page that the cell model's bytes are in: each byte's glyph
// on the terminal, and the byte of each character that comes from Linux.
// Code page 437, the PC's own, unless QUORAL_CODEPAGE names another.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "code_pages/code_page_table.h"

namespace code_pages {

class CodePage {
 public:
  explicit CodePage(const PageTable& table) : table_(&table) {}

  int number() const { return table_->number; }
  // The character that byte shows: the PC's graphics for 1 to 31 and 127
  // in every page; U+0000 for 0; U+FFFD for a byte that the page leaves out.
  char32_t to_unicode(uint8_t byte) const { return table_->unicode[byte]; }
  // The UTF-8 that shows byte on a terminal, one cell wide; 0 shows blank.
  std::string_view glyph_utf8(uint8_t byte) const {
    const Glyph& g = table_->glyphs[byte];
    return {reinterpret_cast<const char*>(g.bytes), g.size};
  }
  // The byte that shows ch: a character of ASCII as itself; -1 when no
  // byte of the page shows it.
  int from_unicode(char32_t ch) const {
    if (ch < 0x80) return static_cast<int>(ch);
    if (ch < kTwoByteEnd && table_->two_byte[ch - kTwoByteFirst] != 0)
      return table_->two_byte[ch - kTwoByteFirst];
    return from_sorted_list(ch);
  }
  // The byte of a character from U+0080 to U+07FF that is its byte's own,
  // which gives the same character back; 0 for any other.
  uint8_t own_byte(char32_t ch) const { return table_->two_byte[ch - kTwoByteFirst]; }
  // The same for all of them at once, in the order of the characters.
  const uint8_t* own_bytes() const { return table_->two_byte; }

  bool operator==(const CodePage& other) const { return table_ == other.table_; }

 private:
  int from_sorted_list(char32_t ch) const;

  const PageTable* table_;
};

inline constexpr int kStandard = 437;
inline constexpr char kVariable[] = "QUORAL_CODEPAGE";

// Code page 437.
CodePage standard();
// The page of that number, when it is one of those known.
std::optional<CodePage> numbered(int number);
// The page that a value of QUORAL_CODEPAGE names: its number alone or after
// "CP" or "IBM", in any letter case, trailing blanks allowed.
std::optional<CodePage> named(std::string_view value);
// The numbers of the pages known, as "437, 737, ..." for a message.
std::string known_list();
// The pages known, in the order of that list.
std::vector<CodePage> known_pages();

// The page that the environment chooses, with the one line for standard
// error (its end included) when QUORAL_CODEPAGE names none known; unset or
// empty, it chooses 437 silently.
struct Choice {
  CodePage page;
  std::string complaint;  // empty when the value was sound
};
Choice chosen(const char* value, std::string_view program);

}  // namespace code_pages

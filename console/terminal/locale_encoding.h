#pragma once
// The encoding of the user's locale (LC_ALL, LC_CTYPE, LANG), as curses
// programs take it: the terminal is assumed to show and send text in it.
// Read without changing the process's own locale, which stays "C" for the
// programs' byte rules.

#include <array>
#include <optional>
#include <string>

namespace console {

struct LocaleEncoding {
  std::string codeset;  // nl_langinfo(CODESET): "UTF-8", "ANSI_X3.4-1968", "ISO-8859-1", ...
  bool utf8 = false;    // the codeset is UTF-8
  // In a codeset of one byte per character other than ASCII (ISO-8859-n,
  // KOI8-R, ...): the character of each byte from 0x80, U+0000 where the
  // byte is none. Empty for UTF-8, for ASCII (whose terminals, where a
  // script set LC_ALL=C, are most often UTF-8 ones all the same) and for
  // encodings of several bytes.
  std::optional<std::array<char32_t, 128>> high_bytes;
};

// The encoding that the environment's locale names; that of "C" when the
// environment names no locale this system has.
LocaleEncoding locale_encoding();

}  // namespace console

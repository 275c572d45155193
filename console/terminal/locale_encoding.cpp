#include "console/terminal/locale_encoding.h"

#include <langinfo.h>
#include <locale.h>

#include <cwchar>
#include <string_view>

namespace console {

namespace {

bool is_utf8_name(std::string_view codeset) {
  return codeset == "UTF-8" || codeset == "utf-8" || codeset == "UTF8" || codeset == "utf8";
}

// The C and POSIX locales' codeset, by the names the C libraries give it.
// Some map the bytes from 0x80 to characters of their own; they are taken
// as ASCII all the same.
bool is_ascii_name(std::string_view codeset) {
  return codeset == "ANSI_X3.4-1968" || codeset == "ASCII" || codeset == "US-ASCII";
}

// The characters of the bytes from 0x80 in the locale in use, when each of
// them is a character of its own (a single-byte codeset).
std::optional<std::array<char32_t, 128>> single_byte_characters() {
  if (MB_CUR_MAX != 1) return std::nullopt;
  std::array<char32_t, 128> table{};
  bool any = false;
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const char c = static_cast<char>(byte);
    std::mbstate_t state{};
    wchar_t wc = 0;
    if (std::mbrtowc(&wc, &c, 1, &state) == 1) {
      table[static_cast<size_t>(byte - 0x80)] = static_cast<char32_t>(wc);
      any = true;
    }
  }
  if (!any) return std::nullopt;  // ASCII: no byte from 0x80 is a character
  return table;
}

}  // namespace

LocaleEncoding locale_encoding() {
  LocaleEncoding encoding;
  const locale_t users = newlocale(LC_CTYPE_MASK, "", nullptr);
  const locale_t in_use = users != nullptr ? users : newlocale(LC_CTYPE_MASK, "C", nullptr);
  if (in_use == nullptr) return encoding;
  const locale_t before = uselocale(in_use);
  encoding.codeset = nl_langinfo(CODESET);
  encoding.utf8 = is_utf8_name(encoding.codeset);
  if (!encoding.utf8 && !is_ascii_name(encoding.codeset))
    encoding.high_bytes = single_byte_characters();
  uselocale(before);
  freelocale(in_use);
  return encoding;
}

}  // namespace console

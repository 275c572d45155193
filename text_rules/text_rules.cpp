/*
 * Searches, upper-cases, trims and reads numbers in byte strings by fixed byte values, so the
 * locale has no effect. No state is kept between calls, and right_trim returns a view into the
 * caller's bytes, which must outlive it.
 */
#include "text_rules/text_rules.h"

namespace text {

int position_of(std::string_view hay, std::string_view needle, int from) {
  if (from < 1) from = 1;
  if (needle.empty()) return from;
  // Tested after the empty needle, which therefore gives from even past the end.
  if (static_cast<size_t>(from - 1) > hay.size()) return 0;
  size_t at = hay.find(needle, static_cast<size_t>(from - 1));
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

char upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = upper(c);
  return out;
}

std::string_view right_trim(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return s;
}

int16_t read_number(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = i < s.size() && s[i] == '-';
  if (negative) ++i;
  uint16_t value = 0;  // arithmetic modulo 65536
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c == ' ') continue;
    if (c < '0' || c > '9') break;
    // Wraps at each digit: "70000" gives 70000 - 65536 = 4464, and "65535" becomes -1 once signed.
    value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(c - '0'));
  }
  if (negative) value = static_cast<uint16_t>(0u - value);
  return static_cast<int16_t>(value);
}

}  // namespace text

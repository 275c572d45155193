#include "code_pages/code_page.h"

#include <algorithm>

namespace code_pages {

int CodePage::from_sorted_list(char32_t ch) const {
  if (ch > 0xFFFF) return -1;
  const BackEntry* begin = table_->back;
  const BackEntry* end = begin + table_->back_count;
  const BackEntry* at = std::lower_bound(begin, end, ch, [](const BackEntry& e, char32_t c) {
    return static_cast<char32_t>(e.ch) < c;
  });
  return at != end && at->ch == ch ? at->code : -1;
}

namespace {

char upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether text begins with prefix, letter case aside; if so, text loses it.
bool take_prefix(std::string_view& text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (upper(text[i]) != prefix[i]) return false;
  text.remove_prefix(prefix.size());
  return true;
}

std::string_view without_trailing_blanks(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The value as a message shows it: a control byte would break its one line.
std::string printable(std::string_view value) {
  std::string out(value);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}

}  // namespace

CodePage standard() {
  return CodePage(*tables::kPages[0]);
}

std::optional<CodePage> numbered(int number) {
  for (size_t i = 0; i < tables::kPageCount; ++i)
    if (tables::kPages[i]->number == number) return CodePage(*tables::kPages[i]);
  return std::nullopt;
}

std::optional<CodePage> named(std::string_view value) {
  std::string_view digits = without_trailing_blanks(value);
  if (!take_prefix(digits, "CP")) take_prefix(digits, "IBM");
  if (digits.empty() || digits.size() > 4) return std::nullopt;
  int number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  return numbered(number);
}

std::string known_list() {
  std::string list;
  for (size_t i = 0; i < tables::kPageCount; ++i) {
    if (i > 0) list += ", ";
    list += std::to_string(tables::kPages[i]->number);
  }
  return list;
}

std::vector<CodePage> known_pages() {
  std::vector<CodePage> pages;
  for (size_t i = 0; i < tables::kPageCount; ++i)
    if (std::optional<CodePage> page = numbered(tables::kPages[i]->number)) pages.push_back(*page);
  return pages;
}

Choice chosen(const char* value, std::string_view program) {
  if (value == nullptr || without_trailing_blanks(value).empty()) return {standard(), ""};
  if (std::optional<CodePage> page = named(value)) return {*page, ""};
  return {standard(), std::string(program) + ": " + kVariable + "=\"" + printable(value) +
                          "\" names no code page known here (" + known_list() +
                          "); code page 437 is used\n"};
}

}  // namespace code_pages

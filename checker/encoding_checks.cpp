// How the file's text is encoded: characters that the code page cannot show,
// a byte-order mark on a file that is not UTF-8, and UTF-8 mixed with bytes
// of a code page, which makes QUORAL read the whole file as bytes.
#include "checker/encoding_checks.h"

#include <cstdio>
#include <string>
#include <vector>

#include "code_pages/utf8.h"

namespace quoral::check {

namespace {

constexpr size_t kListed = 8;  // characters named; the rest counted

std::string named_characters(const std::u32string& chars) {
  std::string list;
  for (size_t i = 0; i < chars.size() && i < kListed; ++i) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(chars[i]));
    if (i > 0)
      list += i + 1 == std::min(chars.size(), kListed) && chars.size() <= kListed ? " and " : ", ";
    list += "\"";
    utf8::append(list, chars[i]);
    list += "\" (" + std::string(code) + ")";
  }
  if (chars.size() > kListed) list += " and " + std::to_string(chars.size() - kListed) + " more";
  return list;
}

// The advice of every line's finding: the pages that hold all the
// characters that the file's page lacks, since one page serves the whole run.
std::string page_advice(const std::u32string& unshowable, const std::string& page) {
  std::vector<std::string> holding;
  for (const code_pages::CodePage& known : code_pages::known_pages()) {
    bool all = true;
    for (char32_t ch : unshowable) all = all && known.from_unicode(ch) >= 0;
    if (all) holding.push_back(std::to_string(known.number()));
  }
  const std::string them = unshowable.size() == 1
                               ? "it"
                               : "all " + std::to_string(unshowable.size()) +
                                     " characters of this file that " + page + " lacks";
  if (holding.empty()) return "no code page known here has " + them;
  std::string list;
  for (size_t i = 0; i < holding.size(); ++i)
    list += (i == 0 ? "" : i + 1 == holding.size() ? " and " : ", ") + holding[i];
  if (holding.size() == 1)
    return "code page " + list + " has " + them + ": set QUORAL_CODEPAGE to " + list;
  return "code pages " + list + " have " + them + ": set QUORAL_CODEPAGE to one of them";
}

}  // namespace

void check_encoding(const Script& script, Findings& findings) {
  const FileEncoding& e = script.encoding;
  const std::string page = std::to_string(script.code_page);
  if (!e.unshowable.empty()) {
    const std::string advice = page_advice(e.unshowable, page);
    for (const UnshowableLine& line : e.unshowable_lines)
      add_finding(findings, Kind::kUnshowable, line.line,
                  {page, named_characters(line.characters), advice});
  }
  if (e.byte_order_mark && e.invalid > 0)
    add_finding(findings, Kind::kByteOrderMarkNotUtf8, 1, {std::to_string(e.invalid)});
  // UTF-8 with a few bytes of a code page. A file in a code page holds
  // byte pairs that happen to be UTF-8 too (box drawing and an accented
  // letter), but fewer than the bytes that are not.
  if (!e.utf8 && e.invalid > 0 && e.multibyte > e.invalid)
    add_finding(findings, Kind::kMixedEncodings, e.first_invalid_line,
                {std::to_string(e.invalid), page, std::to_string(e.multibyte)});
}

}  // namespace quoral::check

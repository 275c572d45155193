// The conversion of UTF-8 to a code page in the text's own buffer, against
// each character converted on its own.
//
// The input's first byte picks the code page; the rest is the text.
// Besides the sanitizers, two properties are checked: a text that is valid
// UTF-8 with a byte outside ASCII becomes each character's byte, or "?"
// where the page has none; any other is refused and left exactly as it was.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "code_pages/code_page.h"
#include "code_pages/code_page_table.h"
#include "code_pages/recoding.h"
#include "code_pages/utf8.h"
#include "tests/support/recoding_reference.h"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const code_pages::CodePage page(
      *code_pages::tables::kPages[data[0] % code_pages::tables::kPageCount]);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const bool utf8 = utf8::is_valid(text) &&
                    std::any_of(text.begin(), text.end(), [](char c) { return c & 0x80; });
  std::string buffer(text);
  const std::optional<size_t> at_once =
      code_pages::to_code_page_in_place_if_utf8(buffer.data(), buffer.size(), page);
  check(at_once.has_value() == utf8);
  if (at_once) buffer.resize(*at_once);
  check(buffer == (utf8 ? test_support::one_by_one(text, page) : std::string(text)));
  std::string out(text.size(), '\0');
  const std::optional<size_t> elsewhere = code_pages::to_code_page_if_utf8(text, out.data(), page);
  check(elsewhere == at_once);
  if (elsewhere) check(out.substr(0, *elsewhere) == buffer);
  return 0;
}

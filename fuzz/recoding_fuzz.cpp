// The conversion of UTF-8 to a code page in the text's own buffer, against
// each character converted on its own.
//
// The input's first byte picks the code page, its second the size of the
// chunks in which a growing conversion is given the text; the rest is the
// text. Besides the sanitizers, two properties are checked: a text that is
// valid UTF-8 with a byte outside ASCII becomes each character's byte, or
// "?" where the page has none, whether converted at once or as it grows;
// any other is refused and left exactly as it was.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "console/code_page.h"
#include "console/code_page_table.h"
#include "console/recoding.h"
#include "console/utf8.h"
#include "tests/support/recoding_reference.h"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const console::CodePage page(
      *console::code_page_tables::kPages[data[0] % console::code_page_tables::kPageCount]);
  const size_t chunk = 1 + data[1];
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  const bool utf8 = utf8::is_valid(text) &&
                    std::any_of(text.begin(), text.end(), [](char c) { return c & 0x80; });
  std::string buffer(text);
  const std::optional<size_t> at_once =
      console::to_code_page_in_place_if_utf8(buffer.data(), buffer.size(), page);
  check(at_once.has_value() == utf8);
  if (at_once) buffer.resize(*at_once);
  check(buffer == (utf8 ? test_support::one_by_one(text, page) : std::string(text)));
  const std::optional<size_t> as_grown = test_support::grown(buffer, text, chunk, page);
  check(as_grown == at_once);
  if (as_grown) buffer.resize(*as_grown);
  check(buffer == (utf8 ? test_support::one_by_one(text, page) : std::string(text)));
  return 0;
}

#pragma once
// What the conversion of UTF-8 to a code page is checked against, by the
// unit tests and the fuzz target: each character converted on its own.

#include <cstddef>
#include <string>
#include <string_view>

#include "code_pages/code_page.h"
#include "code_pages/utf8.h"

namespace test_support {

// Each character on its own: ASCII as it is, any other the page's byte for
// it or "?".
inline std::string one_by_one(std::string_view text, const code_pages::CodePage& page) {
  std::string bytes;
  for (size_t at = 0; at < text.size();) {
    const utf8::Decoded d = utf8::decode(text, at);
    const int code = d.ch == utf8::kInvalid ? -1
                     : d.ch < 0x80          ? static_cast<int>(d.ch)
                                            : page.from_unicode(d.ch);
    bytes += code < 0 ? '?' : static_cast<char>(code);
    at += d.length;
  }
  return bytes;
}

}  // namespace test_support

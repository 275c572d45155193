#pragma once
// What the conversion of UTF-8 to a code page is checked against, by the
// unit tests and the fuzz target: each character converted on its own, and
// the conversion made as a buffer fills.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/code_page.h"
#include "console/recoding.h"
#include "console/utf8.h"

namespace test_support {

// Each character on its own: ASCII as it is, any other the page's byte for
// it or "?".
inline std::string one_by_one(std::string_view text, const console::CodePage& page) {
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

// The conversion of a buffer that fills as a file is read into it, in
// chunks of `chunk` bytes, the bytes not yet read holding something else.
inline std::optional<size_t> grown(std::string& buffer, std::string_view text, size_t chunk,
                                   const console::CodePage& page) {
  buffer.assign(text.size(), '\xFF');
  console::GrowingConversion conversion(page, 0, false);
  for (size_t have = 0; have < text.size();) {
    const size_t count = std::min(chunk, text.size() - have);
    text.copy(buffer.data() + have, count, have);
    conversion.advance(buffer.data(), have += count);
  }
  return conversion.finish(buffer.data(), buffer.size());
}

}  // namespace test_support

#include "code_pages/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace utf8 {
namespace {

struct DetectCase {
  const char* name;
  std::string text;
  bool utf8;
  size_t multibyte;
  size_t invalid;
};

const DetectCase kDetectCases[] = {
    {"ascii only", "MENU\r\n.CLS\r\n", false, 0, 0},
    {"empty", "", false, 0, 0},
    {"valid utf-8",
     "Gr\xC3\xBC\xC3\x9F"
     "e caf\xC3\xA9\n",
     true, 3, 0},
    {"three and four bytes", "\xE2\x94\x80 \xF0\x9F\x98\x80", true, 2, 0},
    {"byte-order mark, ascii", "\xEF\xBB\xBF.CLS\n", true, 0, 0},
    {"byte-order mark, then a cp437 byte", "\xEF\xBB\xBF\x81", true, 0, 1},
    // A box's top line in code page 437: its last two bytes, CD BB, are a
    // valid two-byte form (U+037B), but C9 CD and CD CD are not.
    {"cp437 box drawing", "\xC9\xCD\xCD\xBB\r\n", false, 1, 2},
    {"cp437 letters alone",
     "Gr\x81\xE1"
     "e",
     false, 0, 2},
    {"one invalid byte among utf-8", "\xC3\xBC\xC3\xBC\xFC", false, 2, 1},
    {"overlong slash", "\xC0\xAF", false, 0, 2},
    {"overlong three-byte", "\xE0\x80\xAF", false, 0, 3},
    {"overlong four-byte", "\xF0\x80\x80\xAF", false, 0, 4},
    {"surrogate", "\xED\xA0\x80", false, 0, 3},
    {"past U+10FFFF", "\xF4\x90\x80\x80", false, 0, 4},
    {"cut short at the end", "ab\xC3", false, 0, 1},
    {"lone continuation", "\x80", false, 0, 1},
};

TEST(Utf8, Detection) {
  for (const DetectCase& c : kDetectCases) {
    const Survey s = survey(c.text);
    EXPECT_EQ(read_as_utf8(c.text), c.utf8) << c.name;
    EXPECT_EQ(s.multibyte, c.multibyte) << c.name;
    EXPECT_EQ(s.invalid, c.invalid) << c.name;
    if (!s.byte_order_mark) {  // the check that stops at the first invalid byte agrees
      EXPECT_EQ(is_utf8_text(c.text), c.utf8) << c.name;
    }
  }
}

TEST(Utf8, DecodeAndAppendAgree) {
  for (char32_t ch :
       {U'A', U'é', U'─', U'€', U'😀', char32_t{0x7FF}, char32_t{0xFFFF}, char32_t{0x10FFFF}}) {
    std::string text;
    append(text, ch);
    const Decoded d = decode(text, 0);
    EXPECT_EQ(d.ch, ch);
    EXPECT_EQ(d.length, text.size());
  }
  EXPECT_EQ(decode("\xC3", 0).ch, kInvalid);
  EXPECT_EQ(decode("\xC3(", 0).length, 1u);  // the next byte starts afresh
}

}  // namespace
}  // namespace utf8

#include "console/cp437.h"

#include <gtest/gtest.h>

namespace console::cp437 {
namespace {

TEST(Cp437, EveryCodeRoundTrips) {
  for (int code = 1; code < 256; ++code)
    EXPECT_EQ(from_unicode(to_unicode(static_cast<uint8_t>(code))), code) << code;
}

TEST(Cp437, Glyphs) {
  EXPECT_EQ(glyph_utf8(0x00), " ");
  EXPECT_EQ(glyph_utf8('A'), "A");
  EXPECT_EQ(glyph_utf8(0xC4), "\u2500");
  EXPECT_EQ(glyph_utf8(0xDB), "\u2588");
  EXPECT_EQ(glyph_utf8(0x0D), "\u266A");
  EXPECT_EQ(glyph_utf8(0x7F), "\u2302");
  EXPECT_EQ(glyph_utf8(0xFF), "\u00A0");
}

TEST(Cp437, AlternatesAndUnknowns) {
  EXPECT_EQ(from_unicode(0x03B2), 0xE1);  // beta for sharp s
  EXPECT_EQ(from_unicode(0x2126), 0xEA);  // ohm sign for omega
  EXPECT_EQ(from_unicode(0x25B6), 0x10);
  EXPECT_EQ(from_unicode(0x20AC), -1);  // the euro sign is not in the code page
}

}  // namespace
}  // namespace console::cp437

#include "code_pages/ascii_lookalike.h"

#include <gtest/gtest.h>

#include <string>

#include "code_pages/code_page.h"

namespace code_pages {
namespace {

// Every glyph of code page 437 has a stand-in of one printable ASCII
// character; only those with no look-alike at all are '?'.
TEST(AsciiLookalike, EveryGlyphOfCodePage437) {
  const CodePage page = standard();
  std::string none;
  for (int byte = 0; byte < 256; ++byte) {
    const char c = ascii_lookalike(page.to_unicode(static_cast<uint8_t>(byte)));
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << byte;
    if (c == '?') none += std::to_string(byte) + " ";
  }
  EXPECT_EQ(none, "63 168 171 172 ") << "?, inverted ?, one half, one quarter";
}

TEST(AsciiLookalike, LettersLinesAndTheRest) {
  const struct {
    char32_t ch;
    char ascii;
  } cases[] = {
      {U'A', 'A'}, {U'~', '~'},      {0, ' '},         {U'\u00A0', ' '},     {U'é', 'e'},
      {U'Ü', 'U'}, {U'ß', 'B'},      {U'ł', 'l'},      {U'Ş', 'S'},          {U'─', '-'},
      {U'║', '|'}, {U'╬', '+'},      {U'═', '='},      {U'→', '>'},          {U'▲', '^'},
      {U'Ж', '?'}, {U'\u007F', '?'}, {U'\uFFFD', '?'}, {U'\U0001F600', '?'},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ascii_lookalike(c.ch), c.ascii) << "U+" << std::hex << static_cast<int>(c.ch);
}

}  // namespace
}  // namespace code_pages

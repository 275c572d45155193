#include "code_pages/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace code_pages {
namespace {

CodePage page(int number) {
  std::optional<CodePage> p = code_pages::numbered(number);
  if (!p) ADD_FAILURE() << "code page " << number << " is not known";
  return p.value_or(code_pages::standard());
}

// A few bytes of each page, as its published table gives them.
struct KnownByte {
  int page;
  uint8_t byte;
  char32_t ch;
};
constexpr KnownByte kKnownBytes[] = {
    {437, 0x81, U'ü'}, {437, 0xC4, U'─'}, {437, 0xE1, U'ß'}, {437, 0x9B, U'¢'}, {850, 0x9B, U'ø'},
    {850, 0xD5, U'ı'}, {850, 0xC4, U'─'}, {858, 0xD5, U'€'}, {852, 0xA5, U'ą'}, {852, 0x9F, U'č'},
    {857, 0x8D, U'ı'}, {857, 0x9E, U'Ş'}, {860, 0x84, U'ã'}, {861, 0x8C, U'ð'}, {863, 0x84, U'Â'},
    {865, 0x9B, U'ø'}, {866, 0x80, U'А'}, {866, 0xA0, U'а'}, {866, 0xF0, U'Ё'}, {869, 0xA4, U'Α'},
    {737, 0x98, U'α'}, {775, 0x80, U'Ć'}, {855, 0xA1, U'А'},
};

TEST(CodePage, WellKnownBytesOfEachPageBothWays) {
  for (const KnownByte& k : kKnownBytes) {
    SCOPED_TRACE(std::to_string(k.page) + " byte " + std::to_string(k.byte));
    EXPECT_EQ(page(k.page).to_unicode(k.byte), k.ch);
    EXPECT_EQ(page(k.page).from_unicode(k.ch), k.byte);
  }
}

TEST(CodePage, ThePcGraphicsInEveryPageAndEveryByteRoundTrips) {
  for (const char* name : {"437", "850", "852", "857", "858", "866", "869"}) {
    const CodePage p = *code_pages::named(name);
    SCOPED_TRACE(p.number());
    EXPECT_EQ(p.to_unicode(0x01), U'☺');
    EXPECT_EQ(p.to_unicode(0x0D), U'♪');
    EXPECT_EQ(p.to_unicode(0x1A), U'→');
    EXPECT_EQ(p.to_unicode(0x7F), U'⌂');
    EXPECT_EQ(p.glyph_utf8(0x00), " ");
    EXPECT_EQ(p.glyph_utf8('A'), "A");
    EXPECT_EQ(p.from_unicode(U'A'), 'A');
    for (int byte = 0x80; byte < 0x100; ++byte) {
      const char32_t ch = p.to_unicode(static_cast<uint8_t>(byte));
      if (ch != 0xFFFD) {
        EXPECT_EQ(p.from_unicode(ch), byte) << byte;
      }
    }
  }
}

// The menu's and the notice's frames, shadows and blocks are the same bytes
// in every page known.
TEST(CodePage, EveryPageHasTheBoxShapesAtThePcsBytes) {
  for (size_t i = 0; i < tables::kPageCount; ++i) {
    const CodePage p(*tables::kPages[i]);
    std::u32string shapes;
    for (uint8_t byte : {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9, 0xDB, 0xB0, 0xB1, 0xB2})
      shapes.push_back(p.to_unicode(byte));
    EXPECT_EQ(shapes, U"┌─┐│└┘█░▒▓") << p.number();
  }
}

TEST(CodePage, GlyphsAreTheUtf8OfEachByte) {
  EXPECT_EQ(page(437).glyph_utf8(0xC4), "\u2500");
  EXPECT_EQ(page(437).glyph_utf8(0xFF), "\u00A0");
  EXPECT_EQ(page(866).glyph_utf8(0x80), "\u0410");
  EXPECT_EQ(page(858).glyph_utf8(0xD5), "\u20AC");
  EXPECT_EQ(page(869).glyph_utf8(0x80), "\uFFFD");  // a byte that page leaves out
}

TEST(CodePage, TheWayBack) {
  // Alternates that other tables of 437 give, and a graphic shared with a
  // letter of the page going to the letter.
  EXPECT_EQ(page(437).from_unicode(U'β'), 0xE1);
  EXPECT_EQ(page(437).from_unicode(U'Ω'), 0xEA);
  EXPECT_EQ(page(437).from_unicode(U'▶'), 0x10);
  EXPECT_EQ(page(850).from_unicode(U'▶'), 0x10);
  EXPECT_EQ(page(437).from_unicode(U'§'), 0x15);
  EXPECT_EQ(page(850).from_unicode(U'§'), 0xF5);
  EXPECT_EQ(page(437).from_unicode(U'☺'), 0x01);
  // None: not in the page, the replacement character, past the basic plane.
  EXPECT_EQ(page(437).from_unicode(U'€'), -1);
  EXPECT_EQ(page(437).from_unicode(U'А'), -1);
  EXPECT_EQ(page(869).from_unicode(0xFFFD), -1);
  EXPECT_EQ(page(437).from_unicode(U'😀'), -1);
}

TEST(CodePage, ValuesOfTheVariable) {
  struct Case {
    const char* value;
    int page;  // 0: none
  };
  const Case cases[] = {
      {"850", 850},     {"cp850", 850}, {"CP850", 850}, {"IBM850", 850}, {"ibm850", 850},
      {"Cp866  ", 866}, {"437\t", 437}, {"858", 858},   {" 850", 0},     {"850x", 0},
      {"CP 850", 0},    {"cp", 0},      {"1252", 0},    {"utf-8", 0},    {"00437", 0},
      {"-850", 0},      {"", 0},
  };
  for (const Case& c : cases) {
    std::optional<CodePage> p = code_pages::named(c.value);
    EXPECT_EQ(p ? p->number() : 0, c.page) << '"' << c.value << '"';
  }
}

TEST(CodePage, AnUnknownValueIsOneLineAnd437) {
  const code_pages::Choice unknown = code_pages::chosen("cp1252", "QUORAL");
  EXPECT_EQ(unknown.page.number(), 437);
  EXPECT_EQ(unknown.complaint,
            "QUORAL: QUORAL_CODEPAGE=\"cp1252\" names no code page known here (" +
                code_pages::known_list() + "); code page 437 is used\n");
  EXPECT_NE(code_pages::known_list().find("437, "), std::string::npos);
  EXPECT_NE(code_pages::known_list().find("866"), std::string::npos);
  const code_pages::Choice odd = code_pages::chosen("8\n5\x1b", "VELTIS");
  EXPECT_EQ(odd.complaint.find_first_of("\n\x1b"), odd.complaint.size() - 1) << "one line";
  for (const char* silent : {static_cast<const char*>(nullptr), "", "  "}) {
    const code_pages::Choice c = code_pages::chosen(silent, "QUORAL");
    EXPECT_EQ(c.page.number(), 437);
    EXPECT_EQ(c.complaint, "");
  }
  EXPECT_EQ(code_pages::chosen("IBM866 ", "QUORAL").page.number(), 866);
}

}  // namespace
}  // namespace code_pages

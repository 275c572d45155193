#include "code_pages/recoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "support/recoding_reference.h"

namespace code_pages {
namespace {

struct RecodeCase {
  int page;
  std::string utf8;   // as Linux has it
  std::string bytes;  // as the cell model holds it
};

// Each case both ways: Linux's text to the page's bytes and back.
const RecodeCase kBothWays[] = {
    {437,
     "Gr\xC3\xBC\xC3\x9F"
     "e caf\xC3\xA9",
     "Gr\x81\xE1"
     "e caf\x82"},
    {437, "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97", "\xC9\xCD\xBB"},  // double box drawing
    {437, "\r\n\t\x1A", "\r\n\t\x1A"},                              // controls stay controls
    {850, "\xC3\xB8 \xC3\x98", "\x9B \x9D"},
    {858, "5 \xE2\x82\xAC", "5 \xD5"},
    {866, "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "\x8F\xE0\xA8\xA2\xA5\xE2"},
    {852, "\xC4\x8D\xC4\x85", "\x9F\xA5"},
};

TEST(Recoding, BothWaysPerPage) {
  for (const RecodeCase& c : kBothWays) {
    const CodePage page = *code_pages::numbered(c.page);
    EXPECT_EQ(to_code_page(c.utf8, page), c.bytes) << c.page << " " << c.utf8;
    EXPECT_EQ(to_utf8(c.bytes, page), c.utf8) << c.page << " " << c.utf8;
  }
}

// The conversion in place, over long runs of ASCII (eight bytes at a time)
// and the characters between them.
TEST(Recoding, InPlaceAmongLongRunsOfAscii) {
  const std::string ascii(37, 'a');
  for (const RecodeCase& c : kBothWays) {
    const CodePage page = *code_pages::numbered(c.page);
    const std::string text = ascii + c.utf8 + ascii + c.utf8;
    std::string in_place = text;
    to_code_page_in_place(in_place, page);
    EXPECT_EQ(in_place, ascii + c.bytes + ascii + c.bytes);
  }
}

// The one-pass check and conversion in place: a text that turns out not to
// be UTF-8 is left exactly as it was, however much was converted before the
// byte that shows it, and whatever characters stood there.
TEST(Recoding, InPlaceIfUtf8LeavesOtherTextAsItWas) {
  const std::string ascii(21, 'a');
  const CodePage cp437 = code_pages::standard();
  const std::string not_utf8[] = {
      "Gr\xC3\xBC\xC3\x9F"
      "e \x81",  // converted, then a 437 byte
      ascii + "\xC3\xBC" + ascii + "\xC3\xA9" + ascii + "\xFF" + ascii,  // long runs between
      "\xE2\x82\xAC \xC3\xBC \x81",         // the euro sign, which 437 lacks, first
      "\xC3\xBC\xE2\x98\xBA\xCE\xB2 \x81",  // ü, then a PC graphic and beta: no way back
      "\xC3\xBC\xC3",                       // cut short at the end
      "plain ASCII",                        // no character outside ASCII
      "",
  };
  for (const std::string& text : not_utf8) {
    std::string buffer = text;
    EXPECT_EQ(to_code_page_in_place_if_utf8(buffer.data(), buffer.size(), cp437), std::nullopt)
        << text;
    EXPECT_EQ(buffer, text);
  }
  for (const RecodeCase& c : kBothWays) {
    const CodePage page = *code_pages::numbered(c.page);
    std::string buffer = ascii + c.utf8 + "\xE2\x82\xAC" + ascii + c.utf8;
    const std::optional<size_t> size =
        to_code_page_in_place_if_utf8(buffer.data(), buffer.size(), page);
    ASSERT_TRUE(size.has_value()) << c.utf8;
    buffer.resize(*size);
    EXPECT_EQ(buffer, to_code_page(ascii + c.utf8 + "\xE2\x82\xAC" + ascii + c.utf8, page));
  }
}

using test_support::one_by_one;

// Checks the conversion in place of a valid UTF-8 text against each
// character's own; `what` names the text.
void expect_converted(const std::string& text, const CodePage& page, const std::string& what) {
  std::string buffer = text;
  const std::optional<size_t> size =
      to_code_page_in_place_if_utf8(buffer.data(), buffer.size(), page);
  ASSERT_TRUE(size.has_value()) << what;
  buffer.resize(*size);
  ASSERT_EQ(buffer, one_by_one(text, page)) << what;
  std::string out(text.size(), '\xFF');
  ASSERT_EQ(to_code_page_if_utf8(text, out.data(), page), size) << what << " into another buffer";
  out.resize(*size);
  ASSERT_EQ(out, one_by_one(text, page)) << what << " into another buffer";
}

// Checks that a text that is not UTF-8 is refused and left as it was.
void expect_refused(const std::string& text, const CodePage& page, const std::string& what) {
  std::string buffer = text;
  ASSERT_EQ(to_code_page_in_place_if_utf8(buffer.data(), buffer.size(), page), std::nullopt)
      << what;
  ASSERT_TRUE(buffer == text) << what << " not put back";
  std::string out(text.size(), '\xFF');
  ASSERT_EQ(to_code_page_if_utf8(text, out.data(), page), std::nullopt) << what;
}

// Letters of each page that are their byte's own, which the conversion
// takes by one lookup, from one lead byte or several.
struct PageLetters {
  int page;
  std::vector<std::string> own;
};
const PageLetters kPageLetters[] = {
    {437,
     {"\xC3\xBC", "\xC3\x9F", "\xC3\xA9", "\xC3\x84"}},  // u umlaut, sharp s, e acute, A umlaut
    {866, {"\xD0\x9F", "\xD1\x80", "\xD0\xB8", "\xD1\x91"}},  // Cyrillic: two lead bytes
    {737, {"\xCE\xB1", "\xCF\x89", "\xCE\x86", "\xCE\xB2"}},  // Greek
    {852, {"\xC4\x8D", "\xC5\xBE", "\xC3\xA1", "\xC5\x99"}},  // Czech: three lead bytes
};

// Characters that the lookup does not take: letters that some page lacks or
// holds only as another's byte, and longer forms.
const std::string kOthers[] = {
    "\xC4\x81",           // a with macron, which no page here has
    "\xCE\xB2",           // beta: 437 shows it as sharp s, which gives sharp s back
    "\xC2\x80",           // a control character outside ASCII
    "\xE2\x82\xAC",       // the euro sign
    "\xE2\x98\xBA",       // a PC graphic
    "\xF0\x9F\x98\x80"};  // beyond the first plane

// Bytes that make a text not UTF-8, wherever they stand.
const std::string kSpoilers[] = {
    "\x81",      // a continuation byte alone
    "\xC0\xBC",  // overlong forms
    "\xC1\xBF",
    "\xE0\x81\x81",
    "\xED\xA0\x80",      // a surrogate
    "\xF4\x90\x80\x80",  // past U+10FFFF
    "\xF5\x80",          // a byte that no form begins with
    "\xC3",              // a lead byte without its continuation
};

// Long texts of every kind of character convert as each character would on
// its own; with one byte that is not UTF-8 among them, anywhere, they are
// left exactly as they were.
TEST(Recoding, LongTextsConvertAsTheirCharactersOneByOne) {
  uint32_t seed = 29;  // a fixed sequence: the same texts on every run
  const auto next = [&seed] { return (seed = seed * 1103515245 + 12345) >> 16; };
  for (const PageLetters& p : kPageLetters) {
    const CodePage page = *code_pages::numbered(p.page);
    std::vector<std::string> pieces = {"a", "abcdefghijklmnopqrstuvwxyz0123456789", "\r\n"};
    pieces.insert(pieces.end(), p.own.begin(), p.own.end());
    const size_t own_pieces = pieces.size();
    pieces.insert(pieces.end(), std::begin(kOthers), std::end(kOthers));
    for (int n = 0; n < 40; ++n) {
      std::string text;
      while (text.size() < 3000) text += pieces[next() % (n % 2 == 0 ? own_pieces : pieces.size())];
      const std::string what = "page " + std::to_string(p.page) + ", text " + std::to_string(n);
      expect_converted(text, page, what);
      std::string spoilt = text;
      spoilt.insert(next() % spoilt.size(), kSpoilers[next() % std::size(kSpoilers)]);
      expect_refused(spoilt, page, what + " spoilt");
    }
  }
}

// A character of each kind at every place among the page's letters and
// runs of ASCII: at a word's first and last bytes, a letter cut by a word's
// end.
TEST(Recoding, EveryCharacterAtEveryPlaceAmongLettersAndAscii) {
  const CodePage cp437 = code_pages::standard();
  const std::string letters = "\xC3\xBC\xC3\x9F\xC3\xA9";
  std::vector<std::string> kinds = {"\xC3\x84"};  // a letter of the page itself
  kinds.insert(kinds.end(), std::begin(kOthers), std::end(kOthers));
  for (size_t at = 0; at < 70; ++at) {
    for (const std::string& kind : kinds) {
      const std::string text =
          letters + std::string(at, 'a') + kind + "b" + letters + std::string(80, 'c') + letters;
      expect_converted(text, cp437, std::to_string(at) + " bytes on");
    }
    for (const std::string& spoiler : kSpoilers) {
      const std::string text =
          letters + std::string(at, 'a') + spoiler + "b" + letters + std::string(80, 'c') + letters;
      expect_refused(text, cp437, std::to_string(at) + " bytes on, spoilt");
    }
  }
}

TEST(Recoding, WhatThePageCannotHoldBecomesAQuestionMark) {
  const CodePage cp437 = code_pages::standard();
  EXPECT_EQ(to_code_page("\xE2\x82\xAC 5", cp437), "? 5");  // the euro sign
  EXPECT_EQ(to_code_page("\xD0\x9F\xF0\x9F\x98\x80", cp437), "??");
  EXPECT_EQ(to_code_page("a\xFF"
                         "b",
                         cp437),
            "a?b");                                             // an invalid byte
  EXPECT_EQ(to_code_page("\xE2\x98\xBA", cp437), "\x01");       // a PC graphic
  EXPECT_EQ(to_utf8("\x80", *code_pages::numbered(869)), "?");  // a byte the page leaves out
  EXPECT_EQ(to_utf8("\x01", cp437), "\x01");                    // not the graphic: a control
}

// Each "?" for a character the page lacks is noted, and the characters
// come back by those notes alone: not the file's own "?", not an invalid
// byte's, and an extended key's code stays the code.
TEST(Recoding, CharactersThePageLacksComeBackWhereTheirQuestionMarksStand) {
  const CodePage cp437 = code_pages::standard();
  std::string text = "\xEF\xBB\xBF\xE2\x82\xAC? \xC3\xA9\xFF\xE6\x9D\xB1";
  WrittenCharacters missing;
  text.resize(to_code_page_in_place(text.data(), text.size(), 3, cp437, &missing));
  EXPECT_EQ(text, "?? \x82??");
  ASSERT_EQ(missing.size(), 2u);
  EXPECT_EQ(missing[0].at, 0u);
  EXPECT_EQ(missing[1].at, 5u);
  EXPECT_EQ(to_utf8(text, cp437, missing), "\xE2\x82\xAC? \xC3\xA9?\xE6\x9D\xB1");
  const WrittenCharacters tail = written_within(missing, 4, 2);
  ASSERT_EQ(tail.size(), 1u);
  EXPECT_EQ(to_utf8("??", cp437, tail), "?\xE6\x9D\xB1");
  EXPECT_EQ(keystrokes_to_utf8(std::string("?\0?", 3), cp437, missing),
            std::string("\xE2\x82\xAC\0?", 5));
}

TEST(Recoding, TheCharactersThatThePageCannotShowOnce) {
  EXPECT_EQ(unshowable("\xE2\x82\xAC \xC3\xA9 \xD0\x9F \xE2\x82\xAC", code_pages::standard()),
            U"€П");
  EXPECT_EQ(unshowable("\xE2\x82\xAC", *code_pages::numbered(858)), U"");
}

TEST(Recoding, TextFromLinuxIsConvertedOnlyWhenItIsUtf8) {
  const CodePage cp437 = code_pages::standard();
  EXPECT_EQ(from_linux("Gr\xC3\xBC\xC3\x9F"
                       "e",
                       cp437),
            "Gr\x81\xE1"
            "e");
  EXPECT_EQ(from_linux("Gr\x81\xE1"
                       "e",
                       cp437),
            "Gr\x81\xE1"
            "e");                                                // the page's bytes already
  EXPECT_EQ(from_linux("\xC3\xBC\x81", cp437), "\xC3\xBC\x81");  // nearly UTF-8: bytes
  EXPECT_EQ(from_linux("plain", cp437), "plain");
}

}  // namespace
}  // namespace code_pages

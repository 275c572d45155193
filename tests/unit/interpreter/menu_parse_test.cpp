// The menu line's options and the argument's key list and labels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter/menu_box.h"

namespace quoral::menu {
namespace {

// The words are searched for as plain substrings of the whole line, argument included: BRIGHTNESS
// in a label switches on RIGHT, and .MENUBORDERS switches on the border. RIGHT wins over CENTER in
// either order. Near misses such as END LEVEL, CENTRE and BORDE switch on nothing.
TEST(MenuOptions, WordsAnywhereInTheLineInAnyCase) {
  struct Case {
    const char* line;
    bool border;
    Alignment alignment;
    bool shadow;
    bool end_level;
  } cases[] = {
      {".MENU (*1:A*)", false, Alignment::kLeft, false, false},
      {".MENU BORDER SHADOW CENTER (*12:SHOW,QUIT*)", true, Alignment::kCentre, true, false},
      {".MENU RIGHT CENTER", false, Alignment::kRight, false, false},
      {".MENU CENTER RIGHT", false, Alignment::kRight, false, false},
      {".menu border endlevel", true, Alignment::kLeft, false, true},
      {".MENU (*1:BRIGHTNESS*)", false, Alignment::kRight, false, false},
      {".MENUBORDERS", true, Alignment::kLeft, false, false},
      {".MENU SHADOWY (*x:ShAdOw*)", false, Alignment::kLeft, true, false},
      {".MENU END LEVEL CENTRE BORDE", false, Alignment::kLeft, false, false},
  };
  for (const Case& c : cases) {
    Options o = read_options(c.line);
    EXPECT_EQ(o.border, c.border) << c.line;
    EXPECT_EQ(o.alignment, c.alignment) << c.line;
    EXPECT_EQ(o.shadow, c.shadow) << c.line;
    EXPECT_EQ(o.end_level, c.end_level) << c.line;
  }
}

// The first colon ends the key list and later ones belong to the labels, so 12:A:B,C gives A:B and
// C. Each comma starts another label even when nothing follows it, so there is one label more than
// there are commas and "1:" still has one, empty. Blanks and case are kept.
TEST(MenuArgument, KeyListAndLabelsExactlyAsWritten) {
  struct Case {
    const char* argument;
    const char* key_list;
    std::vector<std::string> labels;
  } cases[] = {
      {"123:START,SETUP,QUIT", "123", {"START", "SETUP", "QUIT"}},
      {"YN:YES,,NO", "YN", {"YES", "", "NO"}},
      {"AB:ONE, TWO,", "AB", {"ONE", " TWO", ""}},
      {"12:A:B,C", "12", {"A:B", "C"}},
      {":ONLY", "", {"ONLY"}},
      {"yn:Yes ,no", "yn", {"Yes ", "no"}},
      {"1:", "1", {""}},
      {"a b:x", "a b", {"x"}},
  };
  for (const Case& c : cases) {
    std::optional<KeysAndLabels> got = split_argument(c.argument);
    ASSERT_TRUE(got.has_value()) << c.argument;
    EXPECT_EQ(got->key_list, c.key_list) << c.argument;
    EXPECT_EQ(got->labels, c.labels) << c.argument;
  }
}

// No value means no colon. That differs from ":ONLY", which gives a value with an empty key list;
// the menu command reports the two at different points of its reading.
TEST(MenuArgument, WithoutColonThereIsNoMenu) {
  EXPECT_FALSE(split_argument("ABC").has_value());
  EXPECT_FALSE(split_argument("").has_value());
}

}  // namespace
}  // namespace quoral::menu

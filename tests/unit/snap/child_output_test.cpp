// A child's output on the screen, however its reads cut it.
#include "snap/child_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace snap {
namespace {

std::string row_start(const console::Screen& screen, int row, int count) {
  std::string text;
  for (int col = 1; col <= count; ++col)
    text.push_back(static_cast<char>(screen.cell(row, col).ch));
  return text;
}

TEST(ChildOutput, ACharacterCutBetweenReadsIsShownWhole) {
  const struct {
    std::vector<std::string> reads;
    std::string shown;  // row 1, in code page 437
  } kCases[] = {
      {{"\xC3\xA9\xE2\x94\x80"}, "\x82\xC4"},              // é─ in one read
      {{"\xC3", "\xA9\xE2", "\x94", "\x80"}, "\x82\xC4"},  // the same, a byte or two a read
      {{"a\xF0\x9F",
        "\x98\x80"
        "b"},
       "a?b"},                // a character the page lacks
      {{"a\xC3"}, "a?"},      // cut short at the end
      {{"\xA9", "x"}, "?x"},  // a continuation with no lead
  };
  for (const auto& c : kCases) {
    console::Screen screen;
    ChildOutput output(screen, code_pages::standard());
    for (const std::string& read : c.reads) output.show(read);
    output.finish();
    EXPECT_EQ(row_start(screen, 1, static_cast<int>(c.shown.size())), c.shown);
  }
}

}  // namespace
}  // namespace snap

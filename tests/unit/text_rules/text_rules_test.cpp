/*
 * Pins down the edges of the byte-string rules: searches that start past the end, bytes outside a
 * to z, trailing NULs and numbers that overflow 16 bits.
 */
#include "text_rules/text_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(Text, PositionOf) {
  EXPECT_EQ(text::position_of("a(*b*)", "(*"), 2);
  EXPECT_EQ(text::position_of("abc", "x"), 0);
  EXPECT_EQ(text::position_of("abc", ""), 1);
  EXPECT_EQ(text::position_of("a/b/c", "/", 3), 4);
  EXPECT_EQ(text::position_of("ab", "b", 5), 0);
}

TEST(Text, UpperAndTrim) {
  EXPECT_EQ(text::upper("az{}AZ\xe1"), "AZ{}AZ\xe1");
  // The explicit length of 6 keeps the NUL and the blank after it; a plain literal would end at
  // the NUL.
  EXPECT_EQ(text::right_trim(std::string_view(" a\t \0 ", 6)), " a\t");
}

TEST(Text, NumberRule) {
  struct Case {
    const char* in;
    int16_t want;
  } cases[] = {
      {"", 0},           {"abc", 0},      {"  12", 12}, {"1 2", 12}, {"-5", -5},    {"- 5", -5},
      {"+5", 0},         {"7+1", 7},      {"\t5", 0},   {"3\t4", 3}, {"65535", -1}, {"65536", 0},
      {"32768", -32768}, {"70000", 4464}, {"12,5", 12}, {"-", 0},    {"--3", 0},    {"9(*x*)", 9},
  };
  // Printing the input names the failing row.
  for (const Case& c : cases) EXPECT_EQ(text::read_number(c.in), c.want) << '"' << c.in << '"';
}

}  // namespace

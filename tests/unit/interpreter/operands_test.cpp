#include "interpreter/operands.h"

#include <gtest/gtest.h>

#include <string>

namespace quoral {
namespace {

struct PlacesCase {
  std::string line;
  int blank;  // expected position of the first blank
  int comma;  // expected position of the first comma
};

TEST(OperandPlaces, FirstBlankAndFirstCommaOfTheWholeLine) {
  const PlacesCase cases[] = {
      {".LOC 3,4(*a, b*)", 5, 7}, {".LOC", 0, 0}, {".LOC\t3,4", 0, 7},  // a tab is no blank
      {".LOC 3(*a,b*)", 5, 10},  // the comma inside the argument counts
      {".COL,1 2", 7, 5},        // the comma may come first
      {".LOC(*x y*)", 8, 0},     // the blank inside the argument counts too
  };
  for (const PlacesCase& c : cases) {
    OperandPlaces at = operand_places(c.line);
    EXPECT_EQ(at.blank, c.blank) << c.line;
    EXPECT_EQ(at.comma, c.comma) << c.line;
  }
}

struct NumberCase {
  std::string after;  // the text after the operand's separator
  int16_t value;
};

TEST(OperandNumber, ReadsTheTextAfterThePlaceByTheNumberRule) {
  const NumberCase cases[] = {
      {"12,5", 12},    {"  1 2,5", 12},  // blanks among the digits are skipped
      {"+3", 0},       {"\t3", 0},       // "+" and a tab end the number at once
      {"-4(*x*)", -4}, {"x", 0},         // no digits give 0
      {"65535", -1},   {"65536", 0},     // modulo 65536, signed
      {"", 0},         {"7*)", 7},
  };
  for (const NumberCase& c : cases) {
    std::string line = ".LOC " + c.after;
    EXPECT_EQ(number_after(line, 5), c.value) << '"' << c.after << '"';
  }
}

TEST(OperandNumber, ASeparatorAtTheEndOfTheLineGivesZero) {
  EXPECT_EQ(number_after(".COL 3,", 7), 0);
}

}  // namespace
}  // namespace quoral

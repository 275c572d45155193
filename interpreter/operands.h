#pragma once
// The numeric operands of .LOC and .COL. Both look for the first blank and
// the first comma anywhere in the current line, the argument included, and
// read a number from the text that follows each.

#include <cstdint>
#include <string_view>

namespace quoral {

struct OperandPlaces {
  int blank = 0;  // position of the line's first blank; 0 when it has none
  int comma = 0;  // position of the line's first comma; 0 when it has none
};

OperandPlaces operand_places(std::string_view line);

// The number rule applied to the text after position (counted from 1).
int16_t number_after(std::string_view line, int position);

}  // namespace quoral

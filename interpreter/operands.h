#pragma once
// The numeric operands of .LOC and .COL. Both look for the first blank and
// the first comma anywhere in the current line, the argument included, and
// read a number from the text that follows each.

#include <cstdint>
#include <string_view>

namespace quoral {

inline constexpr int16_t kRowMax = 25;
inline constexpr int16_t kColumnMax = 79;
inline constexpr int16_t kForegroundMax = 31;  // 16 to 31 carry into the background bits

struct OperandPlaces {
  int blank = 0;  // position of the line's first blank; 0 when it has none
  int comma = 0;  // position of the line's first comma; 0 when it has none
};

OperandPlaces operand_places(std::string_view line);

// The number rule applied to the text after position (counted from 1).
int16_t number_after(std::string_view line, int position);

// Why .LOC refuses a line, in the order in which it looks.
enum class LocateRefusal { kNone, kNoBlank, kNoComma, kRow, kColumn };

struct LocateOperands {
  LocateRefusal refusal = LocateRefusal::kNone;  // kNone: the command places and writes
  int16_t row = 0;                               // read when there is a blank and a comma
  int16_t column = 0;                            // read when the row is taken
};

LocateOperands locate_operands(std::string_view line);

struct ColourOperands {
  int16_t foreground = 0;  // 0 without a blank
  int16_t background = 0;  // 0 without a comma
  bool refused = false;    // the foreground lies outside 0 to 31: the attribute stays
};

ColourOperands colour_operands(std::string_view line);

}  // namespace quoral

/*
 * Finds the operands of two commands by the first blank and the first comma of the line, then
 * checks their ranges; nothing here changes the interpreter's state.
 */
#include "interpreter/operands.h"

#include "text_rules/text_rules.h"

namespace quoral {

OperandPlaces operand_places(std::string_view line) {
  return OperandPlaces{text::position_of(line, " "), text::position_of(line, ",")};
}

// A position counted from 1 is also the index of the character behind it: in ".LOC 5,10" the comma
// is at 7, and substr(7) gives "10".
int16_t number_after(std::string_view line, int position) {
  return text::read_number(line.substr(static_cast<size_t>(position)));
}

LocateOperands locate_operands(std::string_view line) {
  LocateOperands result;
  OperandPlaces at = operand_places(line);
  if (at.blank == 0) return {LocateRefusal::kNoBlank};
  if (at.comma == 0) return {LocateRefusal::kNoComma};
  result.row = number_after(line, at.blank);
  if (result.row < 0 || result.row > kRowMax) return {LocateRefusal::kRow, result.row};
  result.column = number_after(line, at.comma);
  if (result.column < 0 || result.column > kColumnMax) result.refusal = LocateRefusal::kColumn;
  return result;
}

ColourOperands colour_operands(std::string_view line) {
  OperandPlaces at = operand_places(line);
  ColourOperands result;
  result.foreground = at.blank == 0 ? 0 : number_after(line, at.blank);
  result.background = at.comma == 0 ? 0 : number_after(line, at.comma);
  // Only the foreground can refuse the line; the background is passed on as read.
  result.refused = result.foreground < 0 || result.foreground > kForegroundMax;
  return result;
}

}  // namespace quoral

#include "interpreter/operands.h"

#include "console/text.h"

namespace quoral {

OperandPlaces operand_places(std::string_view line) {
  return OperandPlaces{text::find(line, " "), text::find(line, ",")};
}

int16_t number_after(std::string_view line, int position) {
  return text::read_number(line.substr(static_cast<size_t>(position)));
}

}  // namespace quoral

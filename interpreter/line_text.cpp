#include "interpreter/line_text.h"

#include "text_rules/text_rules.h"

namespace quoral {

namespace {

// Upper-cases the 1-based positions from..to of line.
void upper_positions(std::string& line, int from, int to) {
  for (int i = from; i <= to; ++i)
    line[static_cast<size_t>(i - 1)] = text::upper(line[static_cast<size_t>(i - 1)]);
}

}  // namespace

std::string argument_of(std::string_view line) {
  int a = text::position_of(line, "(*");
  if (a == 0) return {};
  int b = text::position_of(line, "*)");
  // A "*)" before the "(*", or sharing its star, does not close the argument.
  bool closed = b != 0 && b >= a + 2;
  size_t start = static_cast<size_t>(a + 1);
  size_t length = closed ? static_cast<size_t>(b - (a + 2)) : std::string::npos;
  return std::string(line.substr(start, length));
}

size_t argument_start(std::string_view line) {
  const int a = text::position_of(line, "(*");
  return a == 0 ? line.size() : static_cast<size_t>(a + 1);
}

std::string fold_case_for_dispatch(std::string_view line) {
  std::string folded(line);
  int length = static_cast<int>(folded.size());
  int a = text::position_of(folded, "(*");
  int b = text::position_of(folded, "*)");
  if (a == 0) a = length;
  if (b == 0) b = length;
  upper_positions(folded, 1, a);
  if (b != length) upper_positions(folded, b, length);
  return folded;
}

}  // namespace quoral

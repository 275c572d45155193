// TEMPORARY: stand-ins for the loop's shared steps until the loop lands;
// removed then.
#include <string>

#include "console/text.h"
#include "interpreter/quoral.h"

namespace quoral {

// Past the last line it supplies ".end" and sets no_branch, so a reader looking for an end line
// still stops. A final & joins exactly one more line, whose own & stays in the text.
void fetch(State& s) {
  s.no_branch = false;
  if (s.line_count < s.line_pointer) {
    s.no_branch = true;
    s.current_line = ".end";
    return;
  }
  s.current_line = s.line_table[static_cast<size_t>(s.line_pointer++)];
  if (!s.current_line.empty() && s.current_line.back() == '&') {
    s.current_line.pop_back();
    if (s.line_pointer <= s.line_count)
      s.current_line += s.line_table[static_cast<size_t>(s.line_pointer)];
    ++s.line_pointer;
  }
}

// Positions count from 1 and 0 means not found. In ".MENU (*1:A*)" a is 7 and b is 12, so 3
// characters from offset 8 give "1:A".
void extract_argument(State& s) {
  const std::string& line = s.current_line;
  int a = text::find(line, "(*");
  if (a == 0) {
    s.current_line.clear();
    return;
  }
  int b = text::find(line, "*)");
  if (b == 0 || b < a + 2) {
    s.current_line = line.substr(static_cast<size_t>(a + 1));
    return;
  }
  s.current_line = line.substr(static_cast<size_t>(a + 1), static_cast<size_t>(b - a - 2));
}

void screen_clear(State& s) {
  for (int16_t row = 1; row <= 25; ++row)
    s.con.write_at(std::string(80, ' '), row, 1, s.text_attribute);
}

}  // namespace quoral

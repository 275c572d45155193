// TEMPORARY: stand-ins for the loop's shared steps until loop.cpp lands.
#include "console/text.h"
#include "interpreter/quoral.h"

namespace quoral {

void extract_argument(State& s) {
  int a = text::find(s.current_line, "(*");
  if (a == 0) {
    s.current_line.clear();
    return;
  }
  int b = text::find(s.current_line, "*)");
  // Positions count from 1, with 0 for not found: in ".X (*a*)" a is 4 and b is 7, so one
  // character from index 5.
  size_t from = static_cast<size_t>(a + 1);
  // A "*)" before "(*" or sharing its star closes nothing: "(*)" gives ")".
  if (b == 0 || b < a + 2)
    s.current_line = s.current_line.substr(from);
  else
    s.current_line = s.current_line.substr(from, static_cast<size_t>(b - a - 2));
}

void text_output(State& s) {
  if (!s.no_newline) return s.con.stream_output_line(s.current_line);
  // The flag holds for one write only.
  s.no_newline = false;
  s.con.stream_output(s.current_line);
}

// Overwrites every row with blanks in the current text attribute.
void screen_clear(State& s) {
  for (int16_t row = 1; row <= console::kRows; ++row)
    s.con.write_at(std::string(console::kCols, ' '), row, 1, s.text_attribute);
}

}  // namespace quoral

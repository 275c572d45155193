#include "interpreter/console_steps.h"

#include <string>

namespace quoral {

void text_output(State& s) {
  s.con.stream_output_line(s.current_line, s.current_written);
}

void screen_clear(State& s) {
  const std::string blanks(console::kCols, ' ');
  // Rows count from 1, so kRows is included.
  for (int16_t row = 1; row <= console::kRows; ++row)
    s.con.write_at(blanks, row, 1, s.text_attribute);
}

console::KeyCode next_key(State& s) {
  // Zero means no key yet, so it is never returned.
  console::KeyCode key;
  while ((key = s.con.key_poll()) == 0) s.con.wait_for_key();
  return key;
}

}  // namespace quoral

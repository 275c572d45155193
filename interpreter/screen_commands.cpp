// .LOC, .COL and .PAU: the commands that place the cursor, set the colours
// of later screen clears and menus, and wait for a key.

#include "interpreter/operands.h"
#include "interpreter/quoral.h"

namespace quoral {

namespace {
constexpr int16_t kRowMax = 25;
constexpr int16_t kColumnMax = 79;
constexpr int16_t kForegroundMax = 31;  // 16 to 31 carry into the background bits

// A row or column of 0 passes the range checks but names no cell; it stands
// for the first one, so that the text still lands on the screen.
int16_t first_if_zero(int16_t n) {
  return n == 0 ? 1 : n;
}
}  // namespace

void locate_command(State& s) {
  OperandPlaces at = operand_places(s.current_line);
  if (at.blank == 0 || at.comma == 0) return;
  int16_t row = number_after(s.current_line, at.blank);
  if (row < 0 || row > kRowMax) return;
  int16_t column = number_after(s.current_line, at.comma);
  if (column < 0 || column > kColumnMax) return;
  extract_argument(s);
  s.con.locate(first_if_zero(row), first_if_zero(column));
  s.no_newline = true;
  text_output(s);
}

void colour_command(State& s) {
  OperandPlaces at = operand_places(s.current_line);
  s.foreground = at.blank == 0 ? 0 : number_after(s.current_line, at.blank);
  s.background = at.comma == 0 ? 0 : number_after(s.current_line, at.comma);
  if (s.foreground < 0 || s.foreground > kForegroundMax) return;
  s.text_attribute = static_cast<int16_t>(s.background * 16 + s.foreground);
}

void pause_command(State& s) {
  extract_argument(s);
  if (s.current_line.empty()) s.current_line = s.pause_prompt;
  s.no_newline = true;
  text_output(s);
  s.con.cursor_show();
  console::KeyCode key = next_key(s);
  if (key != console::key::kEsc) return;  // extended keys are negative: never Esc
  screen_clear(s);
  s.con.exit_with_code(0);
}

}  // namespace quoral

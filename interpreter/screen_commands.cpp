#include "interpreter/screen_commands.h"

#include "interpreter/console_steps.h"
#include "interpreter/line_text.h"
#include "interpreter/operands.h"
#include "interpreter/written_text.h"

namespace quoral {

namespace {
// A row or column of 0 passes the range checks but names no cell; it stands
// for the first one, so that the text still lands on the screen.
int16_t first_if_zero(int16_t n) {
  return n == 0 ? 1 : n;
}
}  // namespace

// The argument is written without a line break: the next text follows it.
void locate_command(State& s) {
  LocateOperands at = locate_operands(s.current_line);
  if (at.refusal != LocateRefusal::kNone) return;
  s.con.locate(first_if_zero(at.row), first_if_zero(at.column));
  s.con.stream_output(argument_of(s.current_line), written_in_argument(s));
}

void colour_command(State& s) {
  ColourOperands operands = colour_operands(s.current_line);
  s.foreground = operands.foreground;
  s.background = operands.background;
  if (operands.refused) return;
  s.text_attribute = static_cast<int16_t>(operands.background * 16 + operands.foreground);
}

void pause_command(State& s) {
  const std::string argument = argument_of(s.current_line);
  if (argument.empty())
    s.con.stream_output(s.pause_prompt);
  else
    s.con.stream_output(argument, written_in_argument(s));
  s.con.cursor_show();
  console::KeyCode key = next_key(s);
  if (key != console::key::kEsc) return;  // extended keys are negative: never Esc
  screen_clear(s);
  s.con.exit_through_clear(0);
}

}  // namespace quoral

// Each turn of the loop first does what the line before asked for (a jump
// is followed at the start of the next turn, so that a run cut short by a
// failed search still takes that turn's step), then fetches a line and runs
// it.
#include "interpreter/loop.h"

#include <optional>
#include <string>

#include "interpreter/console_steps.h"
#include "interpreter/dispatch.h"
#include "interpreter/labels.h"
#include "interpreter/line_text.h"
#include "interpreter/written_text.h"

namespace quoral {

namespace {

bool is_dot_line(const std::string& line) {
  return !line.empty() && line.front() == '.';
}

// A dot line goes to the dispatcher, every other line to standard output.
Jump run_line(State& s) {
  if (!is_dot_line(s.current_line)) {
    text_output(s);
    return Jump{};
  }
  s.current_line = fold_case_for_dispatch(s.current_line);
  return dispatch(s);
}

// The line pointer at the entry after the target's label line; false when
// the search runs past the last line.
bool search(State& s, const std::string& target, int32_t from) {
  std::optional<int32_t> after = label_search(s.line_table, target, from);
  if (!after) return false;
  s.line_pointer = *after;
  return true;
}

// Moves the line pointer as the jump asks; false when the run ends.
bool follow(State& s, const Jump& jump) {
  switch (jump.kind) {
    case JumpKind::kNone:
      return true;
    case JumpKind::kSearchBelow:
      return search(s, jump.target, s.line_pointer);
    case JumpKind::kSearchFromLineOne:
      return search(s, jump.target, 1);
    case JumpKind::kRestart:
      s.line_pointer = 1;
      return true;
    case JumpKind::kEndOfRun:
      return false;
  }
  return false;
}

}  // namespace

[[noreturn]] void interpreter_loop(State& s) {
  for (;;) {
    s.con.loop_step();
    if (!follow(s, s.jump)) s.con.exit_with_code(0);  // a search or a menu ran past the last line
    s.line_run = s.line_pointer;
    std::optional<std::string> line = fetch(s.line_table, s.line_pointer);
    if (!line) end_command(s);  // the end of the file ends the run as .END does
    s.current_line = std::move(*line);
    s.current_written = written_in_line(s.line_table, s.written, s.line_run, s.line_pointer);
    s.jump = run_line(s);
  }
}

}  // namespace quoral

// The interpreter loop and the line operations that every command area
// shares: fetch, argument extraction, case folding, text output and the
// screen clear.
#include "interpreter/loop.h"

#include <string>

#include "console/text.h"
#include "interpreter/quoral.h"

namespace quoral {

namespace {

constexpr char kEndOfFileLine[] = ".end";  // what the fetch gives past the last line

// The line table entry at index, empty past the last loaded line.
std::string_view table_entry(const State& s, int32_t index) {
  return index <= s.line_count ? s.line_table[static_cast<size_t>(index)] : std::string_view();
}

bool is_dot_line(const std::string& line) {
  return !line.empty() && line.front() == '.';
}

// Upper-cases the 1-based positions from..to of line.
void upper_positions(std::string& line, int from, int to) {
  for (int i = from; i <= to; ++i)
    line[static_cast<size_t>(i - 1)] = text::upper(line[static_cast<size_t>(i - 1)]);
}

// A dot line goes to the dispatcher, every other line to standard output.
void run_line(State& s) {
  if (is_dot_line(s.current_line)) {
    fold_case_for_dispatch(s);
    dispatch(s);
  } else {
    text_output(s);
  }
}

}  // namespace

[[noreturn]] void interpreter_loop(State& s) {
  for (;;) {
    s.con.loop_step();
    if (s.pending_backward_jump) {  // a .GOB with a target: its search starts at line 1
      label_search(s);
      s.pending_backward_jump = false;
    }
    fetch(s);
    if (s.stop) s.con.exit_with_code(0);  // a search or a menu ran past the last line
    run_line(s);
  }
}

void fetch(State& s) {
  s.no_branch = false;
  if (s.line_count < s.line_pointer) {
    s.no_branch = true;
    s.current_line = kEndOfFileLine;
    return;
  }
  s.current_line = table_entry(s, s.line_pointer++);
  if (!s.current_line.empty() && s.current_line.back() == '&') {
    // Exactly one line is joined: its own "&", if any, stays.
    s.current_line.pop_back();
    s.current_line += table_entry(s, s.line_pointer++);
  }
}

void extract_argument(State& s) {
  const std::string& line = s.current_line;
  int a = text::find(line, "(*");
  if (a == 0) {
    s.current_line.clear();
    return;
  }
  int b = text::find(line, "*)");
  // A "*)" before the "(*", or sharing its star, does not close the argument.
  bool closed = b != 0 && b >= a + 2;
  size_t start = static_cast<size_t>(a + 1);
  size_t length = closed ? static_cast<size_t>(b - (a + 2)) : std::string::npos;
  s.current_line = line.substr(start, length);
}

void fold_case_for_dispatch(State& s) {
  std::string& line = s.current_line;
  int length = static_cast<int>(line.size());
  int a = text::find(line, "(*");
  int b = text::find(line, "*)");
  if (a == 0) a = length;
  if (b == 0) b = length;
  upper_positions(line, 1, a);
  if (b != length) upper_positions(line, b, length);
}

void fold_case_whole(State& s) {
  s.current_line = text::upper(s.current_line);
}

void text_output(State& s) {
  if (s.no_newline) {
    s.no_newline = false;
    s.con.stream_output(s.current_line);
  } else {
    s.con.stream_output_line(s.current_line);
  }
}

void screen_clear(State& s) {
  const std::string blanks(console::kCols, ' ');
  for (int16_t row = 1; row <= console::kRows; ++row)
    s.con.write_at(blanks, row, 1, s.text_attribute);
}

console::KeyCode next_key(State& s) {
  console::KeyCode key;
  while ((key = s.con.key_poll()) == 0) s.con.wait_for_key();
  return key;
}

}  // namespace quoral

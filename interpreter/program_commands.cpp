// .SHE and .LAU: the commands that hand work to the command interpreter,
// as a child that the script waits for, or as typed lines for the parent
// once the program has ended.

#include "interpreter/quoral.h"

namespace quoral {

namespace {
constexpr char kCommandEnd = ';';  // ends one queued command line
constexpr char kCr = 13;

// The keystrokes of a launch argument: each ";" ends a command line, and the
// last line is ended too. 0 bytes pass through untouched, each pairing with
// the byte after it as one extended keystroke.
std::string keystroke_text(std::string_view argument) {
  std::string keys(argument);
  for (char& c : keys)
    if (c == kCommandEnd) c = kCr;
  keys.push_back(kCr);
  return keys;
}
}  // namespace

void shell_command(State& s) {
  extract_argument(s);
  s.con.run_command_line(s.current_line);  // empty: an interactive command interpreter
}

void launch_command(State& s) {
  extract_argument(s);
  if (s.current_line.empty()) s.con.exit_with_code(0);
  s.current_line = keystroke_text(s.current_line);
  s.con.queue_keystrokes(s.current_line);
  s.con.exit_with_code(0);
}

}  // namespace quoral

#include "interpreter/program_commands.h"

#include <string>
#include <string_view>

#include "interpreter/line_text.h"
#include "interpreter/written_text.h"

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
  s.con.run_command_line(argument_of(s.current_line),
                         written_in_argument(s));  // empty: an interactive command interpreter
}

void launch_command(State& s) {
  const std::string argument = argument_of(s.current_line);
  if (argument.empty()) s.con.exit_with_code(0);
  // The keystrokes stand where the argument's bytes stood, one for one.
  s.con.queue_keystrokes(keystroke_text(argument), written_in_argument(s));
  s.con.exit_with_code(0);
}

}  // namespace quoral

#include "interpreter/startup.h"

#include <new>

#include "interpreter/command_file.h"
#include "interpreter/loading/command_file_name.h"
#include "interpreter/loading/command_file_search.h"
#include "interpreter/loop.h"

namespace quoral {

namespace {

constexpr int kOutOfMemoryCode = 2;

constexpr std::string_view kUsageText[] = {
    "QUORAL 1.0 - menu and script interpreter", "", "Syntax:  QUORAL filename",
    "where filename is name of command file.",  "", "Default filename is QUORAL.INI.",
};

[[noreturn]] void usage_and_exit(State& s) {
  for (std::string_view line : kUsageText) s.con.stream_output_line(line);
  s.con.exit_with_code(0);
}

// A file too large for the memory at hand ends the run before it starts,
// with a line that says so, rather than by an abort.
void load(State& s, const std::string& name) {
  try {
    load_command_file(s);
  } catch (const std::bad_alloc&) {
    s.line_table = {};
    s.con.report_error("QUORAL: not enough memory to load " + name + "\n");
    s.con.exit_with_code(kOutOfMemoryCode);
  }
}

}  // namespace

// The state's initialisers are the start values: text attribute 31, shadow
// attribute 112, the pause prompt "Press Enter ".
void run(console::Console& con, std::string_view command_line) {
  State s(con);
  CommandFileHolder holder(s);
  const std::string name = command_file_name(command_line);
  std::optional<std::string> found = find_command_file(name);
  if (!found) usage_and_exit(s);
  open_command_file(s, name, *found);
  load(s, name);
  s.line_pointer = 0;  // the first fetch gives the empty entry 0
  interpreter_loop(s);
}

}  // namespace quoral

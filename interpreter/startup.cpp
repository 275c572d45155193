#include "interpreter/startup.h"

#include <new>

#include "interpreter/command_file.h"
#include "interpreter/loading/command_file_name.h"
#include "interpreter/loading/command_file_search.h"
#include "interpreter/loop.h"
#include "text_rules/linux_option.h"

namespace quoral {

namespace {

constexpr int kOutOfMemoryCode = 2;

constexpr std::string_view kUsageText[] = {
    "QUORAL 1.0 - menu and script interpreter", "", "Syntax:  QUORAL filename",
    "where filename is name of command file.",  "", "Default filename is QUORAL.INI.",
};

// What --help adds to the usage text: the Linux options, and the way to
// run a command file named like one of them.
constexpr std::string_view kLinuxHelp =
    "\n"
    "  QUORAL --help     show this text and end (also -h)\n"
    "  QUORAL --version  show the version and end\n"
    "A command file named like an option runs as QUORAL ./--help.\n"
    "The language: quoral(5); the program: QUORAL(1).\n";

constexpr std::string_view kVersion = "QUORAL " QUORAL_VERSION "\n";

// A file that is not found gives the usage text and exit code 0, as callers
// of the PC's program expect; the line on standard error tells a Linux user
// which name was looked for.
[[noreturn]] void usage_and_exit(State& s, const std::string& name) {
  for (std::string_view line : kUsageText) s.con.stream_output_line(line);
  s.con.report_error("QUORAL: no command file \"" + name + "\"\n");
  s.con.exit_with_code(0);
}

// --help and --version, on standard output with Linux line ends, never
// through the screen.
void answer_linux_option(console::Console& con, std::string_view command_line) {
  const std::optional<text::LinuxOption> option = text::linux_option(command_line);
  if (!option) return;
  if (*option == text::LinuxOption::kVersion) {
    con.report_output(kVersion);
  } else {
    std::string help;
    for (std::string_view line : kUsageText) (help += line) += '\n';
    con.report_output(help + std::string(kLinuxHelp));
  }
  con.exit_with_code(0);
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
  answer_linux_option(con, command_line);
  State s(con);
  CommandFileHolder holder(s);
  const std::string name = command_file_name(command_line);
  std::optional<std::string> found = find_command_file(name);
  if (!found) usage_and_exit(s, name);
  open_command_file(s, name, *found);
  load(s, name);
  s.line_pointer = 0;  // the first fetch gives the empty entry 0
  interpreter_loop(s);
}

}  // namespace quoral

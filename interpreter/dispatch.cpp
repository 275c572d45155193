// The dispatcher: a dot line's command key chooses its command from the
// table, in the table's order.
#include <algorithm>
#include <array>
#include <string_view>

#include "console/text.h"
#include "interpreter/loop.h"
#include "interpreter/quoral.h"

namespace quoral {

namespace {

constexpr size_t kKeyLength = 4;  // only the first four characters choose the command

void nothing(State&) {}

void goto_command(State& s) {
  goto_step(s);
  if (s.target_set) label_search(s);  // from the line after the .GOT line: labels below only
}

void menu_then_branch(State& s);

void end_command(State& s) {
  screen_clear(s);
  s.con.exit_with_code(0);
}

struct Command {
  std::string_view key;  // upper case, four characters
  void (*run)(State&);   // the command; may end the program
};

constexpr std::array<Command, 12> kCommands{{
    {".SHE", shell_command},
    {".LAB", nothing},  // a label line met in the run does nothing
    {".GOT", goto_command},
    {".GOB", goback_step},  // the loop entry runs its search
    {".MEN", menu_then_branch},
    {".CLS", screen_clear},
    {".LOC", locate_command},
    {".PAU", pause_command},
    {".COL", colour_command},
    {".END", end_command},
    {".REM", nothing},
    {".LAU", launch_command},
}};

constexpr size_t kFromGoto = 2;  // where the menu's branch is looked up again

void illegal_command_report(State& s) {
  s.con.stream_output_line("");
  s.con.stream_output("ILLEGAL COMMAND ");
  s.con.stream_output_line(s.current_line);
}

// Runs the first command at or after index first whose key is the command
// key; the report when none is.
void dispatch_from(State& s, size_t first) {
  for (size_t i = first; i < kCommands.size(); ++i) {
    if (kCommands[i].key == s.command_key) {
      kCommands[i].run(s);
      return;
    }
  }
  illegal_command_report(s);
}

// After a choice the menu leaves ".GOB" in the command key and its branch
// in the current line, which then runs without a new key being taken.
void menu_then_branch(State& s) {
  menu_command(s);
  if (!s.no_branch) dispatch_from(s, kFromGoto);
}

}  // namespace

void dispatch(State& s) {
  s.command_key = command_key(s.current_line);
  dispatch_from(s, 0);
}

std::string command_key(std::string_view line) {
  return text::upper(line.substr(0, kKeyLength));
}

bool is_command_key(std::string_view key) {
  return std::any_of(kCommands.begin(), kCommands.end(),
                     [&](const Command& c) { return c.key == key; });
}

}  // namespace quoral

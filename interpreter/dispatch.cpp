#include "interpreter/dispatch.h"

#include <algorithm>
#include <array>

#include "interpreter/console_steps.h"
#include "interpreter/labels.h"
#include "interpreter/menu_command.h"
#include "interpreter/program_commands.h"
#include "interpreter/screen_commands.h"
#include "text_rules/text_rules.h"

namespace quoral {

namespace {

constexpr size_t kKeyLength = 4;  // only the first four characters choose the command

// A command after which the run goes on with the next line.
template <void (*command)(State&)>
Jump then_next_line(State& s) {
  command(s);
  return Jump{};
}

void nothing(State&) {}

struct Command {
  std::string_view key;  // upper case, four characters
  Jump (*run)(State&);   // the command and what follows it; may end the program
};

constexpr std::array<Command, 12> kCommands{{
    {".SHE", then_next_line<shell_command>},
    {".LAB", then_next_line<nothing>},  // a label line met in the run does nothing
    {".GOT", [](State& s) { return goto_jump(s.current_line); }},
    {".GOB", [](State& s) { return goback_jump(s.current_line); }},
    {".MEN", menu_command},
    {".CLS", then_next_line<screen_clear>},
    {".LOC", then_next_line<locate_command>},
    {".PAU", then_next_line<pause_command>},
    {".COL", then_next_line<colour_command>},
    {".END", then_next_line<end_command>},
    {".REM", then_next_line<nothing>},
    {".LAU", then_next_line<launch_command>},
}};

void illegal_command_report(State& s) {
  s.con.stream_output_line("");
  s.con.stream_output("ILLEGAL COMMAND ");
  s.con.stream_output_line(s.current_line, s.current_written);
}

}  // namespace

Jump dispatch(State& s) {
  const std::string key = command_key(s.current_line);
  for (const Command& c : kCommands)
    if (c.key == key) return c.run(s);
  illegal_command_report(s);
  return Jump{};
}

std::string command_key(std::string_view line) {
  return text::upper(line.substr(0, kKeyLength));
}

bool is_command_key(std::string_view key) {
  return std::any_of(kCommands.begin(), kCommands.end(),
                     [&](const Command& c) { return c.key == key; });
}

void end_command(State& s) {
  screen_clear(s);
  s.con.exit_through_clear(0);
}

}  // namespace quoral

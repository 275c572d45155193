#include "checker/command_checks.h"

#include <array>
#include <string>

#include "checker/jump_checks.h"
#include "interpreter/dispatch.h"
#include "interpreter/line_text.h"
#include "interpreter/operands.h"

namespace quoral::check {

namespace {

constexpr size_t kShellMax = 122;  // the PC's command tail
constexpr size_t kLaunchMax = 14;  // the type-ahead queue's 15 slots, less the final Enter

void check_locate(const Script& script, const Unit& unit, Findings& findings) {
  LocateOperands at = locate_operands(command_of(script, unit));
  switch (at.refusal) {
    case LocateRefusal::kNone:
      break;
    case LocateRefusal::kNoBlank:
      add_finding(findings, Kind::kLocateNoBlank, unit.line);
      break;
    case LocateRefusal::kNoComma:
      add_finding(findings, Kind::kLocateNoComma, unit.line);
      break;
    case LocateRefusal::kRow:
      add_finding(findings, Kind::kLocateRow, unit.line, {std::to_string(at.row)});
      break;
    case LocateRefusal::kColumn:
      add_finding(findings, Kind::kLocateColumn, unit.line, {std::to_string(at.column)});
      break;
  }
}

void check_colour(const Script& script, const Unit& unit, Findings& findings) {
  ColourOperands operands = colour_operands(command_of(script, unit));
  if (operands.refused)
    add_finding(findings, Kind::kColourForeground, unit.line,
                {std::to_string(operands.foreground)});
}

void check_shell(const Script& script, const Unit& unit, Findings& findings) {
  const size_t length = argument_of(command_of(script, unit)).size();
  if (length > kShellMax)
    add_finding(findings, Kind::kShellTooLong, unit.line, {std::to_string(length)});
}

// A 0 byte and the byte after it are one keystroke.
size_t keystroke_count(const std::string& argument) {
  size_t count = 0;
  for (size_t i = 0; i < argument.size(); ++i, ++count)
    if (argument[i] == '\0') ++i;
  return count;
}

void check_launch(const Script& script, const Unit& unit, Findings& findings) {
  const size_t count = keystroke_count(argument_of(command_of(script, unit)));
  if (count > kLaunchMax)
    add_finding(findings, Kind::kLaunchTooLong, unit.line, {std::to_string(count)});
}

struct CommandCheck {
  std::string_view key;                                  // the command key it checks
  void (*check)(const Script&, const Unit&, Findings&);  // adds what the line does wrong
};

constexpr std::array<CommandCheck, 6> kCommandChecks{{
    {".GOT", check_goto},
    {".GOB", check_goback},
    {".LOC", check_locate},
    {".COL", check_colour},
    {".SHE", check_shell},
    {".LAU", check_launch},
}};

void check_command(const Script& script, const Unit& unit, Findings& findings) {
  const std::string key = key_of(script, unit);
  if (!is_command_key(key)) {
    add_finding(findings, Kind::kUnknownCommand, unit.line, {key});
    return;
  }
  for (const CommandCheck& c : kCommandChecks)
    if (c.key == key) c.check(script, unit, findings);
}

}  // namespace

void check_commands(const Script& script, Findings& findings) {
  for (const Unit& unit : script.units)
    if (unit.role == Role::kCommand) check_command(script, unit, findings);
}

}  // namespace quoral::check

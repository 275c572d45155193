#include "checker/command_checks.h"

#include <algorithm>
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
  // The inner step skips the second byte of a pair, so the four bytes A, 0, 59, B count as 3. A 0
  // at the very end counts as one: the index then passes the size, which the < test allows for.
  for (size_t i = 0; i < argument.size(); ++i, ++count)
    if (argument[i] == '\0') ++i;
  return count;
}

// The 1-based place of the first ";" inside shell quotes, or 0. A backslash
// outside single quotes keeps the character after it from opening or
// closing one.
size_t semicolon_in_quotes(std::string_view argument) {
  char quote = 0;
  for (size_t i = 0; i < argument.size(); ++i) {
    const char c = argument[i];
    if (c == '\\' && quote != '\'') {
      ++i;
    } else if (quote != 0 && c == quote) {
      quote = 0;
    } else if (quote == 0 && (c == '\'' || c == '"')) {
      quote = c;
    } else if (quote != 0 && c == ';') {
      return i + 1;
    }
  }
  return 0;
}

// The words that go on a shell compound after a ";" (for ...; do ...;
// done): a line that starts with one of them is no command of its own.
constexpr std::string_view kCompoundWords[] = {"do",   "done", "then", "elif",
                                               "else", "fi",   "esac", "}"};

// The first such word after a ";", or "".
std::string_view compound_word(std::string_view argument) {
  for (size_t end = argument.find(';'); end != std::string_view::npos;
       end = argument.find(';', end + 1)) {
    std::string_view rest = argument.substr(end + 1);
    rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
    const std::string_view word = rest.substr(0, rest.find_first_of(" \t;"));
    for (std::string_view w : kCompoundWords)
      if (word == w) return w;
  }
  return "";
}

void check_launch(const Script& script, const Unit& unit, Findings& findings) {
  const std::string argument = argument_of(command_of(script, unit));
  const size_t count = keystroke_count(argument);
  if (count > kLaunchMax)
    add_finding(findings, Kind::kLaunchTooLong, unit.line, {std::to_string(count)});
  if (const size_t at = semicolon_in_quotes(argument); at != 0)
    add_finding(findings, Kind::kLaunchSemicolonInQuotes, unit.line, {std::to_string(at)});
  if (const std::string_view word = compound_word(argument); !word.empty())
    add_finding(findings, Kind::kLaunchCompound, unit.line, {word});
}

struct CommandCheck {
  std::string_view key;                                  // the command key it checks
  void (*check)(const Script&, const Unit&, Findings&);  // adds what the line does wrong
};

// Keys are compared whole, so an entry must have the form of unit.key. The size has to match the
// entries: a larger one would compile and leave an empty key with a null check.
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

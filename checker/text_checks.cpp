#include "checker/text_checks.h"

#include <string_view>

#include "interpreter/dispatch.h"

namespace quoral::check {

namespace {

// The command word that a line indented by blanks or tabs begins with, when
// its first four characters are a command's key; "" otherwise, so that text
// such as "  ...and more" stays unremarked.
std::string_view indented_command(std::string_view text) {
  const size_t start = text.find_first_not_of(" \t");
  if (start == 0 || start == std::string_view::npos || text[start] != '.') return "";
  const std::string_view rest = text.substr(start);
  if (!is_command_key(command_key(rest))) return "";
  return rest.substr(0, rest.find_first_of(" \t(:"));
}

}  // namespace

void check_text_lines(const Script& script, Findings& findings) {
  for (const Unit& unit : script.units) {
    if (unit.role != Role::kText) continue;
    const std::string text = text_of(script, unit);
    if (const std::string_view word = indented_command(text); !word.empty())
      add_finding(findings, Kind::kIndentedCommand, unit.line, {word});
  }
}

}  // namespace quoral::check

// Lines that no run reaches: those after a line that never lets the run go
// on to the next one, up to the next label. Remarks and empty lines are
// left alone there: they are never run anyway.
#include "checker/reach_checks.h"

#include <array>
#include <string>

#include "interpreter/labels.h"

namespace quoral::check {

namespace {

struct Stop {
  std::string_view key;   // the command key of a line that can stop the fall-through
  std::string_view what;  // how the message names it
};

constexpr std::array<Stop, 5> kStops{{
    {".END", "the .END"},
    {".GOT", "the jump"},
    {".GOB", "the jump"},
    {".LAU", "the .LAUNCH"},
    {".MEN", "the menu"},
}};

// Whether a menu always leaves by a choice: one that QUORAL draws and that
// has a key; a refused menu goes on after the lines it took.
bool menu_always_leaves(const Script& script, size_t unit) {
  for (const Menu& menu : script.menus)
    if (menu.unit == unit)
      return menu.argument && menu.end == MenuEnd::kFound && !menu.argument->key_list.empty();
  return false;
}

// What stops the run from going on after the unit; empty when it goes on.
std::string_view stop_of(const Script& script, size_t index) {
  const Unit& unit = script.units[index];
  if (unit.role != Role::kCommand) return {};
  const std::string key = key_of(script, unit);
  for (const Stop& stop : kStops) {
    if (stop.key != key) continue;
    if (stop.key == ".GOT" && goto_jump(command_of(script, unit)).kind == JumpKind::kNone)
      return {};  // no ":": no jump
    if (stop.key == ".MEN" && !menu_always_leaves(script, index)) return {};
    return stop.what;
  }
  return {};
}

bool never_run_anyway(const Script& script, const Unit& unit) {
  return text_of(script, unit).empty() || key_of(script, unit) == ".REM";
}

}  // namespace

void check_reach(const Script& script, Findings& findings) {
  std::string_view stop;  // empty while the run can reach the current line
  int32_t stop_line = 0;
  bool reported = false;  // the stretch after stop has its warning
  for (size_t i = 0; i < script.units.size(); ++i) {
    const Unit& unit = script.units[i];
    if (unit.role == Role::kItem) continue;  // the menu line stands for them
    if (unit.role == Role::kCommand && label_name(text_of(script, unit))) stop = {};
    if (!stop.empty() && !reported && !never_run_anyway(script, unit)) {
      add_finding(findings, Kind::kUnreachable, unit.line,
                  {std::string(stop), std::to_string(stop_line)});
      reported = true;
    }
    if (std::string_view s = stop_of(script, i); !s.empty() && stop.empty()) {
      stop = s;
      stop_line = unit.line;
      reported = false;
    }
  }
}

}  // namespace quoral::check

// Walking the line table with the interpreter's own fetch. Every place a run
// can start reading from (line 1, the line after a .GOTO, after a label,
// after a menu's end line) is the start of a fetched line of this one walk
// from line 1, so one walk gives the lines that every run sees, with one
// exception that the checker leaves alone: a label among a menu's item
// lines, where a jump makes the lines after it run as commands, is read
// here only as an item.
#include "checker/script.h"

#include <algorithm>

#include "interpreter/loop.h"
#include "interpreter/quoral.h"

namespace quoral::check {

namespace {

Unit fetch_unit(Script& script, Role role) {
  State& s = script.state;
  Unit unit;
  unit.first = s.line_pointer;
  fetch(s);
  unit.next = s.line_pointer;
  unit.line = script.origins.file_lines[static_cast<size_t>(unit.first)];
  unit.text = s.current_line;
  unit.role = role;
  if (role == Role::kItem || unit.text.empty() || unit.text.front() != '.') return unit;
  unit.role = Role::kCommand;
  fold_case_for_dispatch(s);
  unit.command = s.current_line;
  unit.key = command_key(unit.command);
  return unit;
}

// The item lines as the menu command fetches them, then the same lines
// again as units; the lines it took are items whatever they hold.
void read_menu(Script& script, size_t unit) {
  State& s = script.state;
  Menu menu{unit, menu::read_options(script.units[unit].command), {}, MenuEnd::kFound, {}};
  menu.argument = menu::split_argument(argument_of(script, script.units[unit]));
  if (menu.argument) {
    s.line_pointer = script.units[unit].next;
    s.stop = false;
    const bool found = menu::read_item_lines(s);
    menu.end = found ? MenuEnd::kFound : s.stop ? MenuEnd::kPastLastLine : MenuEnd::kTooFar;
    const int32_t after = s.line_pointer;
    const size_t item_count = s.menu_items.size();
    s.line_pointer = script.units[unit].next;
    while (s.line_pointer < after) {
      if (menu.items.size() < item_count) menu.items.push_back(script.units.size());
      script.units.push_back(fetch_unit(script, Role::kItem));
    }
  }
  script.menus.push_back(std::move(menu));
}

}  // namespace

void read_script(Script& script) {
  State& s = script.state;
  s.line_pointer = 1;
  while (s.line_pointer <= s.line_count) {
    script.units.push_back(fetch_unit(script, Role::kText));
    if (script.units.back().key == ".MEN") read_menu(script, script.units.size() - 1);
  }
}

menu::MenuRun run_of(const Menu& menu) {
  menu::MenuRun run;
  run.options = menu.options;
  if (!menu.argument) return run;
  run.key_list = menu.argument->key_list;
  run.label_count = static_cast<int>(menu.argument->labels.size());
  return run;
}

std::vector<int16_t> first_places(const menu::MenuRun& run) {
  std::vector<int16_t> places;
  for (size_t i = 0; i < run.key_list.size(); ++i) {
    const auto key = static_cast<console::KeyCode>(static_cast<uint8_t>(run.key_list[i]));
    if (menu::choice_position(run, key) == static_cast<int16_t>(i + 1))
      places.push_back(static_cast<int16_t>(i + 1));
  }
  return places;
}

std::string argument_of(Script& script, const Unit& unit) {
  script.state.current_line = unit.command;
  extract_argument(script.state);
  return script.state.current_line;
}

std::optional<size_t> label_found(Script& script, const std::string& target, int32_t from) {
  State& s = script.state;
  s.jump_target = target;
  s.line_pointer = from;
  s.stop = false;
  label_search(s);
  if (s.stop) return std::nullopt;
  auto at = std::find_if(script.units.begin(), script.units.end(),
                         [&](const Unit& u) { return u.next == s.line_pointer; });
  return static_cast<size_t>(at - script.units.begin());
}

}  // namespace quoral::check

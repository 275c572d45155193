// Walking the line table with the interpreter's own fetch. Every place a run
// can start reading from (line 1, the line after a .GOTO, after a label,
// after a menu's end line) is the start of a fetched line of this one walk
// from line 1, so one walk gives the lines that every run sees, with one
// exception that the checker leaves alone: a label among a menu's item
// lines, where a jump makes the lines after it run as commands, is read
// here only as an item.
#include "checker/script.h"

#include <algorithm>

#include "interpreter/dispatch.h"
#include "interpreter/labels.h"
#include "interpreter/line_text.h"
#include "interpreter/menu_box.h"
#include "interpreter/menu_choice.h"

namespace quoral::check {

namespace {

Unit fetch_unit(Script& script, int32_t& pointer, Role role) {
  Unit unit;
  unit.first = pointer;
  const std::string text = fetch(script.table, pointer).value_or(std::string());
  unit.next = pointer;
  unit.line = script.origins.file_lines[static_cast<size_t>(unit.first)];
  unit.role = role == Role::kText && !text.empty() && text.front() == '.' ? Role::kCommand : role;
  return unit;
}

// The item lines as the menu command fetches them, then the same lines
// again as units; the lines it took are items whatever they hold.
void read_menu(Script& script, size_t unit) {
  const std::string command = command_of(script, script.units[unit]);
  Menu menu{unit, menu::read_options(command), {}, MenuEnd::kFound, {}};
  menu.argument = menu::split_argument(argument_of(command));
  if (menu.argument) {
    int32_t after = script.units[unit].next;
    const menu::ItemLines lines = menu::read_item_lines(script.table, after);
    menu.end = lines.end;
    for (int32_t pointer = script.units[unit].next; pointer < after;) {
      if (menu.items.size() < lines.items.size()) menu.items.push_back(script.units.size());
      script.units.push_back(fetch_unit(script, pointer, Role::kItem));
    }
  }
  script.menus.push_back(std::move(menu));
}

}  // namespace

Script read_script(ByteBuffer bytes, const code_pages::CodePage& page) {
  FileEncoding encoding = file_encoding(bytes.view(), page);
  // Cut as QUORAL cuts it: a PC graphic's byte in a UTF-8 file ends no line.
  code_pages::WrittenCharacters written;
  read_command_file_text(bytes, page, &written);
  CutFile cut = cut_into_entries(LineTable(std::move(bytes)), true, written);
  Script script{std::move(cut.table), std::move(cut.origins), {}, {}, std::move(encoding),
                page.number(),        std::move(written)};
  // A unit a fetch: never more than the entries. Reserved, so that the
  // array is not copied as it grows.
  script.units.reserve(static_cast<size_t>(script.table.line_count()));
  for (int32_t pointer = 1; pointer <= script.table.line_count();) {
    script.units.push_back(fetch_unit(script, pointer, Role::kText));
    if (key_of(script, script.units.back()) == ".MEN") read_menu(script, script.units.size() - 1);
    pointer = script.units.back().next;
  }
  return script;
}

Script read_script(std::string_view bytes, const code_pages::CodePage& page) {
  ByteBuffer copy;
  copy.append(bytes);
  return read_script(std::move(copy), page);
}

std::string text_of(const Script& script, const Unit& unit) {
  int32_t pointer = unit.first;
  return fetch(script.table, pointer).value_or(std::string());
}

std::string command_of(const Script& script, const Unit& unit) {
  return unit.role == Role::kCommand ? fold_case_for_dispatch(text_of(script, unit)) : "";
}

std::string key_of(const Script& script, const Unit& unit) {
  return unit.role == Role::kCommand ? command_key(command_of(script, unit)) : "";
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

std::optional<size_t> label_found(const Script& script, const std::string& target, int32_t from) {
  const std::optional<int32_t> after = label_search(script.table, target, from);
  if (!after) return std::nullopt;
  auto at = std::find_if(script.units.begin(), script.units.end(),
                         [&](const Unit& u) { return u.next == *after; });
  return static_cast<size_t>(at - script.units.begin());
}

}  // namespace quoral::check

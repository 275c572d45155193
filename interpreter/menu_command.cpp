#include "interpreter/menu_command.h"

#include <algorithm>
#include <optional>

#include "interpreter/line_text.h"
#include "interpreter/menu_box.h"
#include "interpreter/menu_choice.h"

namespace quoral {

namespace {

// Slots 1 on take the labels; the list grows when a menu has more labels
// than it has slots, and the slots after the last label keep what they held.
void store_labels(State& s, const std::vector<std::string>& labels) {
  if (s.menu_labels.size() < labels.size() + 1) s.menu_labels.resize(labels.size() + 1);
  std::copy(labels.begin(), labels.end(), s.menu_labels.begin() + 1);
}

// The run goes on after the lines the menu took, or ends when they ran
// past the last line.
Jump menu_error(State& s, menu::MenuEnd end) {
  s.con.stream_output_line("ERROR IN .MENU");
  return end == menu::MenuEnd::kPastLastLine ? Jump{JumpKind::kEndOfRun, {}} : Jump{};
}

}  // namespace

// A menu without choice keys could never be left but by the break key, so
// it is refused like the other faults of a menu, once its item lines are
// read: the run goes on after its end line.
Jump menu_command(State& s) {
  menu::MenuRun run;
  run.options = menu::read_options(s.current_line);
  std::optional<menu::KeysAndLabels> argument = menu::split_argument(argument_of(s.current_line));
  if (!argument) return menu_error(s, menu::MenuEnd::kFound);
  store_labels(s, argument->labels);
  run.key_list = argument->key_list;
  run.label_count = static_cast<int>(argument->labels.size());
  menu::ItemLines lines = menu::read_item_lines(s.line_table, s.line_pointer);
  if (lines.end != menu::MenuEnd::kFound || run.key_list.empty()) return menu_error(s, lines.end);
  menu::place_box(run, lines.items);
  menu::draw_box(s, run, lines.items);
  return menu::menu_choice(s, run);
}

}  // namespace quoral

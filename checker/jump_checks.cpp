#include "checker/jump_checks.h"

#include <set>
#include <string>

#include "interpreter/labels.h"
#include "interpreter/menu_choice.h"
#include "text_rules/text_rules.h"

namespace quoral::check {

namespace {

constexpr int32_t kFirstLine = 1;  // where .GOBACK searches from

// The target as the line writes it, for the message: the text after the
// first ":", without trailing blanks, in its own case.
std::string written_target(const std::string& line) {
  const size_t colon = line.find(':');
  return std::string(text::right_trim(std::string_view(line).substr(colon + 1)));
}

// Whether the jump of a .GOBACK line or a menu choice, a search from line 1,
// finds its label. True for a restart, which finds no label but starts the
// file again.
bool jump_back_finds(const Script& script, const Jump& jump) {
  if (jump.kind != JumpKind::kSearchFromLineOne) return true;
  return label_found(script, jump.target, kFirstLine).has_value();
}

}  // namespace

void check_goto(const Script& script, const Unit& unit, Findings& findings) {
  const Jump jump = goto_jump(command_of(script, unit));
  if (jump.kind == JumpKind::kNone) return;  // no ":": no jump
  const std::string& target = jump.target;
  if (label_found(script, target, unit.next)) return;
  const std::string written = written_target(text_of(script, unit));
  if (std::optional<size_t> above = label_found(script, target, kFirstLine))
    add_finding(findings, Kind::kGotoLabelAbove, unit.line,
                {written, std::to_string(script.units[*above].line)});
  else
    add_finding(findings, Kind::kGotoNoLabel, unit.line, {written});
}

void check_goback(const Script& script, const Unit& unit, Findings& findings) {
  if (!jump_back_finds(script, goback_jump(command_of(script, unit))))
    add_finding(findings, Kind::kGobackNoLabel, unit.line, {written_target(text_of(script, unit))});
}

// Only the labels that a key leads to are looked for, each once.
void check_menu_labels(const Script& script, const Menu& menu, Findings& findings) {
  if (!menu.argument || menu.options.end_level) return;
  const menu::KeysAndLabels& argument = *menu.argument;
  std::set<std::string> missing;
  std::vector<std::pair<std::string, std::string>> keys;  // each key and its label, as written
  for (int16_t place : first_places(run_of(menu))) {
    const auto position = static_cast<size_t>(place);
    if (position > argument.labels.size()) continue;  // a key without a label: see the menu checks
    const std::string& label = argument.labels[position - 1];
    if (missing.count(label) || jump_back_finds(script, menu::choice_jump(label))) continue;
    missing.insert(label);
    keys.emplace_back(argument.key_list.substr(position - 1, 1), text::right_trim(label));
  }
  const int32_t line = script.units[menu.unit].line;
  if (keys.size() == 1)
    add_finding(findings, Kind::kMenuLabelMissing, line, {keys[0].second, keys[0].first});
  if (keys.size() <= 1) return;
  std::string list;
  for (const auto& [key, label] : keys)
    list += (list.empty() ? "" : ", ") + ("\"" + key + "\" to \"" + label + "\"");
  add_finding(findings, Kind::kMenuLabelsMissing, line, {std::to_string(keys.size()), list});
}

}  // namespace quoral::check

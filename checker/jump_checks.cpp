// The checks of jumps: each target is looked for by the interpreter's own
// label search, from where the run would start it.
#include <set>
#include <string>

#include "checker/checks.h"
#include "console/text.h"
#include "interpreter/quoral.h"

namespace quoral::check {

namespace {

constexpr int32_t kFirstLine = 1;  // where .GOBACK searches from

// The target as the line writes it, for the message: the text after the
// first ":", without trailing blanks, in its own case.
std::string written_target(const std::string& line) {
  const size_t colon = line.find(':');
  return std::string(text::right_trim(std::string_view(line).substr(colon + 1)));
}

// Whether the goback step of line (a .GOBACK line, or the one a menu choice
// makes) names a target that a search from line 1 finds. True for a line
// without a target, which finds no label but starts the file again.
bool goback_finds(Script& script, const std::string& line) {
  State& s = script.state;
  s.current_line = line;
  goback_step(s);
  if (!s.pending_backward_jump) return true;
  s.pending_backward_jump = false;
  return label_found(script, s.jump_target, kFirstLine).has_value();
}

}  // namespace

void check_goto(Script& script, const Unit& unit, Findings& findings) {
  State& s = script.state;
  s.current_line = unit.command;
  goto_step(s);
  if (!s.target_set) return;  // no ":": no jump
  const std::string target = s.jump_target;
  if (label_found(script, target, unit.next)) return;
  const std::string written = written_target(unit.text);
  if (std::optional<size_t> above = label_found(script, target, kFirstLine))
    add_finding(findings, Kind::kGotoLabelAbove, unit.line,
                {written, std::to_string(script.units[*above].line)});
  else
    add_finding(findings, Kind::kGotoNoLabel, unit.line, {written});
}

void check_goback(Script& script, const Unit& unit, Findings& findings) {
  if (!goback_finds(script, unit.command))
    add_finding(findings, Kind::kGobackNoLabel, unit.line, {written_target(unit.text)});
}

// Only the labels that a key leads to are looked for, each once.
void check_menu_labels(Script& script, const Menu& menu, Findings& findings) {
  if (!menu.argument || menu.options.end_level) return;
  const menu::KeysAndLabels& argument = *menu.argument;
  std::set<std::string> missing;
  std::vector<std::pair<std::string, std::string>> keys;  // each key and its label, as written
  for (int16_t place : first_places(run_of(menu))) {
    const auto p = static_cast<size_t>(place);
    if (p > argument.labels.size()) continue;  // a key without a label: see the menu checks
    const std::string& label = argument.labels[p - 1];
    if (missing.count(label) || goback_finds(script, ".GOBACK:" + label)) continue;
    missing.insert(label);
    keys.emplace_back(argument.key_list.substr(p - 1, 1), text::right_trim(label));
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

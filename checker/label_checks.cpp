#include "checker/label_checks.h"

#include <map>
#include <string>

#include "interpreter/labels.h"
#include "text_rules/text_rules.h"

namespace quoral::check {

namespace {

// The name as the line writes it: everything after the first ":", trailing
// blanks and NULs removed, so that a tab at the end stays.
std::string_view written_name(const std::string& line) {
  return text::right_trim(std::string_view(line).substr(line.find(':') + 1));
}

void check_shape(const std::string& text, const Unit& unit, Findings& findings) {
  std::string_view name = written_name(text);
  if (!name.empty() && name.front() == ' ')
    add_finding(findings, Kind::kLabelLeadingBlank, unit.line);
  if (!name.empty() && name.back() == '\t')
    add_finding(findings, Kind::kLabelTrailingTab, unit.line);
}

}  // namespace

void check_labels(const Script& script, Findings& findings) {
  std::map<std::string, int32_t> first_line;  // by label name, upper-cased
  for (const Unit& unit : script.units) {
    if (unit.role == Role::kText) continue;  // an item line may hold a label too
    const std::string text = text_of(script, unit);
    if (text.empty() || text.front() != '.') continue;
    std::optional<std::string> name = label_name(text);
    if (!name) continue;
    check_shape(text, unit, findings);
    auto [at, added] = first_line.emplace(*name, unit.line);
    if (!added)
      add_finding(findings, Kind::kLabelTwice, unit.line,
                  {std::string(written_name(text)), std::to_string(at->second)});
  }
}

}  // namespace quoral::check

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

void check_shape(const Unit& unit, Findings& findings) {
  std::string_view name = written_name(unit.text);
  if (!name.empty() && name.front() == ' ')
    add_finding(findings, Kind::kLabelLeadingBlank, unit.line);
  if (!name.empty() && name.back() == '\t')
    add_finding(findings, Kind::kLabelTrailingTab, unit.line);
}

}  // namespace

void check_labels(const Script& script, Findings& findings) {
  std::map<std::string, int32_t> first_line;  // by label name, upper-cased
  for (const Unit& unit : script.units) {
    if (unit.text.empty() || unit.text.front() != '.') continue;
    std::optional<std::string> name = label_name(unit.text);
    if (!name) continue;
    check_shape(unit, findings);
    auto [at, added] = first_line.emplace(*name, unit.line);
    if (!added)
      add_finding(findings, Kind::kLabelTwice, unit.line,
                  {std::string(written_name(unit.text)), std::to_string(at->second)});
  }
}

}  // namespace quoral::check

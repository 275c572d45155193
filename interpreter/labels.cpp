/*
 * Turns .GOTO and .GOBACK lines into Jump values and finds the label they name. The jump functions
 * move nothing; the loop later passes the target to label_search. Both sides' names go through
 * name_after_colon, so case and trailing blanks cannot keep them apart.
 */
#include "interpreter/labels.h"

#include "text_rules/text_rules.h"

namespace quoral {

namespace {

constexpr std::string_view kLabelKey = ".LAB";

// Whether line, upper-cased whole by the search, is a label line whose
// name is the target.
bool is_target_label(const std::string& line, const std::string& target) {
  if (line.compare(0, kLabelKey.size(), kLabelKey) != 0) return false;
  if (text::position_of(line, target) == 0) return false;  // quick test
  std::optional<std::string> name = name_after_colon(line);
  return name && *name == target;
}

}  // namespace

std::optional<std::string> name_after_colon(std::string_view line) {
  int colon = text::position_of(line, ":");
  if (colon == 0) return std::nullopt;
  // Positions count from 1, so the colon's is also the zero-based index just past it: in
  // ".LAB:top" it is 5, and substr(5) starts at "top".
  return text::upper(text::right_trim(line.substr(static_cast<size_t>(colon))));
}

std::optional<std::string> label_name(const std::string& line) {
  if (text::upper(std::string_view(line).substr(0, kLabelKey.size())) != kLabelKey)
    return std::nullopt;
  return name_after_colon(line);
}

Jump goto_jump(std::string_view line) {
  std::optional<std::string> target = name_after_colon(line);
  if (!target) return Jump{};
  return Jump{JumpKind::kSearchBelow, *target};
}

Jump goback_jump(std::string_view line) {
  std::optional<std::string> target = name_after_colon(line);
  if (!target) return Jump{JumpKind::kRestart, {}};
  return Jump{JumpKind::kSearchFromLineOne, *target};
}

std::optional<int32_t> label_search(const LineTable& table, const std::string& target,
                                    int32_t from) {
  int32_t pointer = from;
  while (std::optional<std::string> line = fetch(table, pointer)) {
    if (line->empty() || line->front() != '.') continue;
    // fetch has already moved pointer past this line and any entry joined by "&": a match at entry
    // 7 gives 8, or 9 if joined.
    if (is_target_label(text::upper(*line), target)) return pointer;
  }
  return std::nullopt;
}

}  // namespace quoral

// Labels and jumps: the .GOT and .GOB steps and the label search.
#include "interpreter/labels.h"

#include <optional>
#include <string>

#include "console/text.h"
#include "interpreter/quoral.h"

namespace quoral {

namespace {

constexpr std::string_view kLabelKey = ".LAB";

// Whether the current line, upper-cased whole by the search, is a label
// line whose name is the jump target.
bool is_target_label(const State& s) {
  const std::string& line = s.current_line;
  if (line.compare(0, kLabelKey.size(), kLabelKey) != 0) return false;
  if (text::find(line, s.jump_target) == 0) return false;  // quick test
  std::optional<std::string> name = name_after_colon(line);
  return name && *name == s.jump_target;
}

}  // namespace

std::optional<std::string> name_after_colon(const std::string& line) {
  int colon = text::find(line, ":");
  if (colon == 0) return std::nullopt;
  return text::upper(text::right_trim(std::string_view(line).substr(static_cast<size_t>(colon))));
}

std::optional<std::string> label_name(const std::string& line) {
  if (text::upper(std::string_view(line).substr(0, kLabelKey.size())) != kLabelKey)
    return std::nullopt;
  return name_after_colon(line);
}

void goto_step(State& s) {
  s.target_set = false;
  std::optional<std::string> target = name_after_colon(s.current_line);
  if (!target) return;  // no jump; the jump target stays as it was
  s.jump_target = *target;
  s.target_set = true;
}

void goback_step(State& s) {
  s.no_branch = false;
  s.line_pointer = 1;
  std::optional<std::string> target = name_after_colon(s.current_line);
  if (!target) {
    s.no_branch = true;  // a restart: the run goes on at line 1
    return;
  }
  s.jump_target = *target;
  s.pending_backward_jump = true;
}

void label_search(State& s) {
  for (;;) {
    if (s.line_count < s.line_pointer) {
      s.stop = true;
      return;
    }
    fetch(s);
    if (s.current_line.empty() || s.current_line.front() != '.') continue;
    fold_case_whole(s);
    if (is_target_label(s)) return;
  }
}

}  // namespace quoral

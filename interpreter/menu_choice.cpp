#include "interpreter/menu_choice.h"

#include <algorithm>

#include "console/screen/screen.h"
#include "interpreter/console_steps.h"
#include "interpreter/labels.h"
#include "text_rules/text_rules.h"

namespace quoral::menu {

namespace {

constexpr std::string_view kPrompt = "Enter Choice:";

int16_t wait_for_choice(State& s, const MenuRun& run) {
  for (;;) {
    int16_t position = choice_position(run, next_key(s));
    if (acceptable(run, position)) return position;
  }
}

}  // namespace

// Without the end-level option a key must lead to a label of this menu: a
// slot that it did not fill holds what an earlier menu left, and a jump
// there would surprise.
bool acceptable(const MenuRun& run, int16_t position) {
  return position != 0 && (run.options.end_level || position <= run.label_count);
}

// The prompt stands at the box's left column, moved onto the screen when
// the box is wider than it, and left only as far as it must so that it and
// the echo after it show whole on its row. The cursor stands two columns
// behind the prompt, or at column 80 when that falls past it.
int16_t prompt_column(const MenuRun& run) {
  return std::clamp<int16_t>(run.left_column, 1, kLastPromptColumn);
}

int16_t cursor_column(int16_t prompt_col) {
  return std::min<int16_t>(static_cast<int16_t>(prompt_col + kPromptGap), console::kCols);
}

int16_t choice_position(const MenuRun& run, console::KeyCode key) {
  char c = text::upper(static_cast<char>(key & 0xFF));
  return static_cast<int16_t>(
      text::position_of(text::upper(run.key_list), std::string_view(&c, 1)));
}

Jump choice_jump(const std::string& label) {
  return goback_jump(":" + label);
}

Jump menu_choice(State& s, const MenuRun& run) {
  const int16_t col = prompt_column(run);
  s.con.write_at(kPrompt, run.prompt_row, col, s.text_attribute);
  s.con.locate(run.prompt_row, cursor_column(col));
  const int16_t position = wait_for_choice(s, run);
  s.con.stream_output(text::upper(run.key_list.substr(static_cast<size_t>(position - 1), 1)));
  if (run.options.end_level) {
    screen_clear(s);
    s.con.exit_through_clear(position);
  }
  return choice_jump(s.menu_labels[static_cast<size_t>(position)]);
}

}  // namespace quoral::menu

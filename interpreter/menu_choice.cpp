// The end of the .MEN command once the box is drawn: the prompt, the wait for
// a choice key, its echo, and then the end of the program or the branch.
#include <algorithm>

#include "console/screen.h"
#include "console/text.h"
#include "interpreter/menu.h"
#include "interpreter/quoral.h"

namespace quoral::menu {

namespace {

constexpr std::string_view kPrompt = "Enter Choice:";

// Blocks until a key comes; the break key ends the program meanwhile.
console::KeyCode next_key(console::Console& con) {
  console::KeyCode k;
  while ((k = con.key_poll()) == 0) con.wait_for_key();
  return k;
}

// Without the end-level option a key must lead to a label of this menu: a
// slot that it did not fill holds what an earlier menu left, and a jump
// there would surprise.
bool acceptable(const MenuRun& run, int16_t p) {
  return p != 0 && (run.options.end_level || p <= run.label_count);
}

int16_t wait_for_choice(State& s, const MenuRun& run) {
  for (;;) {
    int16_t p = choice_position(run, next_key(s.con));
    if (acceptable(run, p)) return p;
  }
}

void branch(State& s, int16_t p) {
  s.current_line = ".GOBACK:" + s.menu_labels[static_cast<size_t>(p)];
  s.command_key = ".GOB";
  s.no_branch = false;
}

}  // namespace

// The prompt stands at the box's left column, moved right onto the screen
// when the box is wider than it, and left when the echo would fall past
// column 80 (a right-aligned box with items of at most 10 characters), so
// that the prompt, the gap and the echo always show whole on one row.
int16_t prompt_column(const MenuRun& run) {
  return std::clamp<int16_t>(run.L, 1, console::kCols - kPromptGap);
}

int16_t choice_position(const MenuRun& run, console::KeyCode key) {
  char c = text::upper(static_cast<char>(key & 0xFF));
  return static_cast<int16_t>(text::find(text::upper(run.key_list), std::string_view(&c, 1)));
}

void menu_choice(State& s, const MenuRun& run) {
  const int16_t col = prompt_column(run);
  s.con.write_at(kPrompt, run.P, col, s.text_attribute);
  s.con.locate(run.P, static_cast<int16_t>(col + kPromptGap));
  const int16_t p = wait_for_choice(s, run);
  s.con.stream_output(text::upper(run.key_list.substr(static_cast<size_t>(p - 1), 1)));
  if (run.options.end_level) {
    screen_clear(s);
    s.con.exit_with_code(p);
  }
  branch(s, p);
}

}  // namespace quoral::menu

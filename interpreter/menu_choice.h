#pragma once
// The end of the .MEN command once the box is drawn: the prompt, the wait for
// a choice key, its echo, and then the end of the program or the jump.

#include <cstdint>
#include <string>

#include "console/console.h"
#include "interpreter/jump.h"
#include "interpreter/menu.h"
#include "interpreter/state.h"

namespace quoral::menu {

int16_t prompt_column(const MenuRun& run);
int16_t cursor_column(int16_t prompt_col);
// The 1-based position of key's character in the key list, or 0 when the
// key is no choice of this menu.
int16_t choice_position(const MenuRun& run, console::KeyCode key);
// Whether the choice at position (0: no choice key) is taken.
bool acceptable(const MenuRun& run, int16_t position);
// Where a choice whose slot holds label leads: a search from line 1, as a
// ".GOBACK:" line naming the label would.
Jump choice_jump(const std::string& label);
// The prompt, the wait and the echo; ends the program after an end-level
// choice, else gives the choice's jump.
Jump menu_choice(State& s, const MenuRun& run);

}  // namespace quoral::menu

#pragma once
// The .MEN command as the dispatcher runs it.

#include "interpreter/jump.h"
#include "interpreter/state.h"

namespace quoral {

// Draws the menu and waits for a choice: a search from line 1 for the
// chosen key's label; the end of the program after an end-level choice.
// A faulty menu is reported and no jump follows, or the end of the run
// when its item lines ran past the last line.
Jump menu_command(State& s);

}  // namespace quoral

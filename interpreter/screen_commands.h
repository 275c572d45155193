#pragma once
// .LOC, .COL and .PAU: the commands that place the cursor, set the colours
// of later screen clears and menus, and wait for a key.

#include "interpreter/state.h"

namespace quoral {

void locate_command(State& s);  // .LOC
void colour_command(State& s);  // .COL
void pause_command(State& s);   // .PAU

}  // namespace quoral

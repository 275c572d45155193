#pragma once
// The interpreter loop and the dispatcher: the steps of a run after loading.

#include "interpreter/state.h"

namespace quoral {

// loop.cpp: runs the line table from the line pointer until the run ends.
[[noreturn]] void interpreter_loop(State& s);

// dispatch.cpp: runs the current line, a case-folded dot line, as its command.
void dispatch(State& s);

}  // namespace quoral

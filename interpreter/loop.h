#pragma once
// The interpreter loop: the steps of a run after loading.

#include "interpreter/state.h"

namespace quoral {

// Runs the line table from the line pointer until the run ends.
[[noreturn]] void interpreter_loop(State& s);

}  // namespace quoral

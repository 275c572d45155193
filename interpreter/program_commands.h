#pragma once
// .SHE and .LAU: the commands that hand work to the command interpreter,
// as a child that the script waits for, or as typed lines for the parent
// once the program has ended.

#include "interpreter/state.h"

namespace quoral {

void shell_command(State& s);                // .SHE
[[noreturn]] void launch_command(State& s);  // .LAU

}  // namespace quoral

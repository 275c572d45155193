#pragma once
// The interpreter loop and the dispatcher: the steps of a run after loading.

#include <string>
#include <string_view>

#include "interpreter/state.h"

namespace quoral {

// loop.cpp: runs the line table from the line pointer until the run ends.
[[noreturn]] void interpreter_loop(State& s);

// dispatch.cpp: runs the current line, a case-folded dot line, as its command.
void dispatch(State& s);
// The command key of a dot line: its first four characters, upper-cased.
std::string command_key(std::string_view line);
// Whether the dispatcher's table has a command for the key.
bool is_command_key(std::string_view key);

}  // namespace quoral

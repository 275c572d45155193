#pragma once
// The dispatcher: a dot line's command key chooses its command from the
// table, in the table's order.

#include <string>
#include <string_view>

#include "interpreter/jump.h"
#include "interpreter/state.h"

namespace quoral {

// Runs the current line, a case-folded dot line, as its command; what
// follows it.
Jump dispatch(State& s);

// The command key of a dot line: its first four characters, upper-cased.
std::string command_key(std::string_view line);

// Whether the dispatcher's table has a command for the key.
bool is_command_key(std::string_view key);

// .END, and the end of the file: the screen cleared, exit code 0.
[[noreturn]] void end_command(State& s);

}  // namespace quoral

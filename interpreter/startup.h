#pragma once
// QUORAL, the menu and script interpreter, as a whole.

#include <string_view>

#include "console/console.h"

namespace quoral {

// The whole program: the command-file name, the existence test and the
// usage text, loading, and the interpreter loop. Ends through exit_with_code.
[[noreturn]] void run(console::Console& con, std::string_view command_line);

}  // namespace quoral

#pragma once
// QUORAL-SNAP: the screen of a command file, run as QUORAL runs it on an
// in-memory console, written as text, ANSI colours, SVG or HTML.

#include <string>
#include <vector>

#include "console/console.h"

namespace snap {

inline constexpr int kUsageError = 2;  // a wrong command line, a file that cannot be read

// The whole program, given the arguments after its name. Writes only to
// standard output and standard error; ends through exit_with_code.
[[noreturn]] void run(console::Console& con, const std::vector<std::string>& arguments);

}  // namespace snap

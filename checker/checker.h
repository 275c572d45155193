#pragma once
// QUORAL-CHECK: reads command files as QUORAL loads them and reports the
// mistakes that QUORAL itself passes over in silence.

#include <string>
#include <vector>

#include "console/console.h"

namespace quoral::check {

// The whole program, given the arguments after its name. Writes only to
// standard output and standard error; ends through exit_with_code.
[[noreturn]] void run(console::Console& con, const std::vector<std::string>& arguments);

}  // namespace quoral::check

#pragma once
// The entry point of a program on a real process: its console on the
// controlling terminal and the standard streams.

#include <functional>

#include "console/console.h"

namespace console {

// Runs program on this process's terminal and standard streams and ends the
// process as the program ends: with its exit code, or by the break key.
[[noreturn]] void run_on_terminal(const std::function<void(Console&)>& program);

}  // namespace console

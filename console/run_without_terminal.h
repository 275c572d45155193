#pragma once
// Running a program that only reports: standard output and standard error
// are its only streams.

#include <functional>

#include "console/console.h"

namespace console {

// Runs program with standard output and standard error as its only streams,
// whatever the environment: the terminal is never opened, there are no keys
// and nothing is shown. Ends the process with the program's exit code.
[[noreturn]] void run_without_terminal(const std::function<void(Console&)>& program);

}  // namespace console

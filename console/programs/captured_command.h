#pragma once
// Running a command whose output is wanted as bytes, away from any
// terminal: for a program that shows a screen without one.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// Starts the program with these arguments in a session of its own, so that
// it has no controlling terminal, its standard input empty and its standard
// output and error one pipe, and gives what it writes to each as it comes,
// until it ends: what a job that it left running writes later is not read,
// and nothing is kept here. A program that cannot be started gives nothing.
void run_captured(const std::vector<std::string>& arguments,
                  const std::function<void(std::string_view)>& each);

}  // namespace console

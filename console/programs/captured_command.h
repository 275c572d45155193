#pragma once
// Running a command whose output is wanted as bytes, away from any
// terminal: for a program that shows a screen without one.

#include <string>
#include <vector>

namespace console {

// Starts the program with these arguments in a session of its own, so that
// it has no controlling terminal, its standard input empty and its standard
// output and error one pipe; waits until it ends and gives what it wrote.
// A program that cannot be started gives nothing.
std::string run_captured(const std::vector<std::string>& arguments);

}  // namespace console

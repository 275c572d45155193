/*
 * Hands the command-line arguments to the checker, which runs on a console supplied by
 * run_on_terminal.
 */
#include <string>
#include <vector>

#include "checker/checker.h"
#include "console/run_on_terminal.h"

int main(int argc, char** argv) {
  // Skips the program name; with an argc of 0 there is none, and the range stays empty.
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  console::run_on_terminal([&](console::Console& con) { quoral::check::run(con, arguments); });
}

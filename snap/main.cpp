/*
 * Copies the arguments after the program's name, none when argc is 0, and gives them to snap::run.
 */
#include <string>
#include <vector>

#include "console/run_without_terminal.h"
#include "snap/snap.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  console::run_without_terminal([&](console::Console& con) { snap::run(con, arguments); });
}

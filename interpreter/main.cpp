/*
 * Hands the process's arguments, as one string, to the interpreter on the terminal.
 */
#include "console/run_on_terminal.h"
#include "interpreter/startup.h"

int main(int argc, char** argv) {
  std::string command_line = console::command_line(argc, argv);
  console::run_on_terminal([&](console::Console& con) { quoral::run(con, command_line); });
}

/*
 * Hands the program's arguments, as one string, to veltis::run on a console.
 */
#include "console/run_on_terminal.h"
#include "notice/veltis.h"

int main(int argc, char** argv) {
  std::string command_line = console::command_line(argc, argv);
  console::run_on_terminal([&](console::Console& con) { veltis::run(con, command_line); });
}

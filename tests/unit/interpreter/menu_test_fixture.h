#pragma once
// A menu command run on its own: the lines of a command file in the line
// table, the first of them the .MENU line already fetched, keys scripted.

#include <string>
#include <vector>

#include "console/test_console.h"
#include "interpreter/jump.h"
#include "interpreter/menu_command.h"
#include "interpreter/state.h"

namespace quoral_test {

struct MenuFixture {
  console::TestConsole t;
  quoral::State s{t.console()};
  quoral::Jump jump;  // what the last run of the command gave back

  // lines[0] is the .MENU line, as the dispatcher hands it over.
  void load(const std::vector<std::string>& lines) {
    s.line_table = {};
    for (const auto& line : lines) s.line_table.push_back(line);
    s.current_line = lines.at(0);
    s.line_pointer = 2;
  }
  console::ProgramEnd run() {
    return t.run([&](console::Console&) { jump = quoral::menu_command(s); });
  }
};

}  // namespace quoral_test

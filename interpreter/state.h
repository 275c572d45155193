#pragma once
// The interpreter state: the one record of a QUORAL run. Every step of the
// interpreter is a plain function that takes it.

#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "interpreter/line_table.h"

namespace quoral {

inline constexpr int kMenuLabelSlots = 100;  // slots that exist from the start; more grow on demand

struct State {
  explicit State(console::Console& c) : con(c) {}

  console::Console& con;  // the screen, keys, output and processes

  // The command file in memory. Entry 0 is never loaded and stays empty;
  // line n of the file is entry n. The table holds every line of the file,
  // so its count and pointer are wider than the other integers.
  LineTable line_table;
  int32_t line_count = 0;    // lines loaded
  int32_t line_pointer = 0;  // entry that the next fetch reads

  std::string current_line;  // working copy of the line being run
  std::string command_key;   // first four characters of a dot line, upper-cased
  std::string jump_target;   // upper-cased label name that the label search looks for

  bool target_set = false;             // the last .GOT line named a target
  bool pending_backward_jump = false;  // a .GOB line named a target: search from line 1 first
  bool no_branch = false;   // no jump follows (a .GOB without target, a failed menu, end of file)
  bool stop = false;        // a search or a menu ran past the last line: end at the next step
  bool no_newline = false;  // the next text output gets no line break

  int16_t foreground = 15;
  int16_t background = 1;
  int16_t text_attribute = 31;     // screen clear and menu box; its low byte reaches the cells
  int16_t shadow_attribute = 112;  // menu shadows; never changed
  std::string pause_prompt = "Press Enter ";

  std::string command_file_name;   // as tested and opened
  int command_file = -1;           // open from startup to the end of the run
  int64_t command_file_size = -1;  // a regular file's size when opened; -1 for anything else

  // The menu's tables. Labels live for the whole run, slot n at index n
  // (index 0 unused); a menu overwrites only the slots it fills.
  std::vector<std::string> menu_labels = std::vector<std::string>(kMenuLabelSlots + 1);
  std::vector<std::string> menu_items;  // the current menu's item lines, item n at index n - 1
};

}  // namespace quoral

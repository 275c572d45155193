#pragma once
// The interpreter state: the one record of a QUORAL run. Every step of the
// interpreter is a plain function that takes it.

#include <cstdint>
#include <string>
#include <vector>

#include "code_pages/recoding.h"
#include "console/console.h"
#include "interpreter/jump.h"
#include "interpreter/loading/command_file_loading.h"
#include "interpreter/loading/line_table.h"

namespace quoral {

inline constexpr int kMenuLabelSlots = 100;  // slots that exist from the start; more grow on demand

struct State {
  explicit State(console::Console& c) : con(c) {}

  console::Console& con;  // the screen, keys, output and processes

  LineTable line_table;      // the command file in memory
  int32_t line_pointer = 0;  // entry that the next fetch reads
  // Where the run stands, for those who report on it: the entry that the
  // line run last began at, and what it asked for, which the loop follows at
  // the start of the next turn (a search that fails ends the run there).
  int32_t line_run = 0;
  Jump jump;

  std::string current_line;  // the line being run, case folded when it is a dot line
  // The characters of a UTF-8 file that the page lacks: the file's, by
  // their place in the table's bytes, and the current line's, by their
  // place in it (see written_text.h).
  code_pages::WrittenCharacters written;
  code_pages::WrittenCharacters current_written;

  int16_t foreground = 15;
  int16_t background = 1;
  int16_t text_attribute = 31;     // screen clear and menu box; its low byte reaches the cells
  int16_t shadow_attribute = 112;  // menu shadows; never changed
  std::string pause_prompt = "Press Enter ";

  OpenFile command_file;  // open from startup to the end of the run

  // The menu labels live for the whole run, slot n at index n (index 0
  // unused); a menu overwrites only the slots it fills.
  std::vector<std::string> menu_labels = std::vector<std::string>(kMenuLabelSlots + 1);
};

}  // namespace quoral

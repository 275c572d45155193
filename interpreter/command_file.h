#pragma once
// The run's command file: opened at startup, loaded into the state's line
// table, and closed however the run ends.

#include <string>

#include "interpreter/state.h"

namespace quoral {

// Opens the file that the name found into s.command_file.
void open_command_file(State& s, const std::string& name, const std::string& found);

// Loads the open command file into the line table, and tells the console
// what the text that leaves for Linux is to be converted back to. Throws
// std::bad_alloc where the memory at hand cannot hold it.
void load_command_file(State& s);

// Keeps the command file open while it lives and closes it as it goes,
// however the run ends.
class CommandFileHolder {
 public:
  explicit CommandFileHolder(State& s) : s_(s) {}
  ~CommandFileHolder();
  CommandFileHolder(const CommandFileHolder&) = delete;
  CommandFileHolder& operator=(const CommandFileHolder&) = delete;

 private:
  State& s_;
};

}  // namespace quoral

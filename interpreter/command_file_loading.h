#pragma once
// Opening the command file, reading it and loading it into the line table.

#include <optional>
#include <string>

#include "interpreter/state.h"

namespace quoral {

// Opens the file that the name found for reading into s.command_file; a
// name with wildcards is not a file name and is left unopened.
void open_command_file(State& s, const std::string& name, const std::string& found);

// Reads every line of the open command file into the line table: what the
// file held when it was opened, never more. Throws std::bad_alloc where the
// memory at hand cannot hold it.
void load_command_file(State& s);

// Every byte of the file at path, as it stood when opened; none when it
// cannot be opened for reading.
std::optional<std::string> read_command_file(const std::string& path);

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

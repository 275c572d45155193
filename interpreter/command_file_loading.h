#pragma once
// Loading the command file into the line table, cut as the PC's loader
// cuts it: up to 128 bytes at a time, cut at a CR or a ^Z.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/line_table.h"
#include "interpreter/state.h"

namespace quoral {

// How a table entry ended, as the loader cut it.
enum class EntryEnd : uint8_t {
  kLineEnd,  // at a CR with an LF after it, or at a ^Z, or at the end of the file
  kCrAlone,  // at a CR with another byte after it, which the cut skips: it is lost
  kNoCr,     // 128 bytes without a CR: the line goes on in the next entry
};

// Where the entries of the line table came from, for those who report on a
// command file by its lines. Entry 0 of each is a placeholder.
struct EntryOrigins {
  std::vector<int32_t> file_lines{
      0};  // the file line, counted by LF from 1, that entry n begins on
  std::vector<EntryEnd> ends{EntryEnd::kLineEnd};  // how entry n ended
};

// A file's bytes cut into the entries of a line table.
struct CutFile {
  LineTable table;
  EntryOrigins origins;
  size_t used = 0;  // bytes that the cuts passed: may be one more than there were
};

// The cutting of the loader, over the bytes of the file from where it
// starts reading.
CutFile cut_into_entries(std::string_view bytes);

// Opens the file found for reading into s.command_file; a name with
// wildcards is not a file name and is left unopened.
void open_command_file(State& s, const std::string& found);

// Reads every line of the open command file into the line table.
void load_command_file(State& s);

// Every byte of the file at path; none when it cannot be opened for reading.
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

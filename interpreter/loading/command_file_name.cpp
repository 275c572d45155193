// The command-file name: the whole command line after the program name.
#include "interpreter/loading/command_file_name.h"

#include "text_rules/text_rules.h"

namespace quoral {

std::string command_file_name(std::string_view command_line) {
  size_t start = command_line.find_first_not_of(" \t");
  std::string_view name = start == std::string_view::npos ? "" : command_line.substr(start);
  if (text::right_trim(name).empty()) return kDefaultCommandFile;
  return std::string(name);  // blanks inside and at the end belong to the name
}

}  // namespace quoral

#pragma once
// The checker's command line: options, then the command files.

#include <optional>
#include <string>
#include <vector>

namespace quoral::check {

struct Options {
  bool werror = false;               // --werror: warnings are errors
  bool pc = false;                   // --pc: also the limits of the PC's QUORAL
  bool help = false;                 // --help
  bool version = false;              // --version
  std::vector<std::string> files;    // in the order given; QUORAL.INI when none
  std::optional<std::string> wrong;  // an option that is none of these
};

// The arguments after the program name. "--" ends the options.
Options read_command_line(const std::vector<std::string>& arguments);

}  // namespace quoral::check

#include "checker/command_line.h"

#include "interpreter/loading/command_file_name.h"

namespace quoral::check {

Options read_command_line(const std::vector<std::string>& arguments) {
  Options options;
  bool options_end = false;  // after "--" every argument is a file
  for (const std::string& a : arguments) {
    // An empty argument and a lone "-" count as files, not as wrong options.
    if (options_end || a.empty() || a.front() != '-' || a == "-") {
      options.files.push_back(a);
    } else if (a == "--") {
      options_end = true;
    } else if (a == "--werror") {
      options.werror = true;
    } else if (a == "--pc") {
      options.pc = true;
    } else if (a == "--help" || a == "-h") {
      options.help = true;
    } else if (a == "--version") {
      options.version = true;
    } else if (!options.wrong) {
      // Only the first unknown option is kept; later ones are dropped.
      options.wrong = a;
    }
  }
  // Done whatever the options, so files is never empty on return, even beside --help or a wrong
  // option.
  if (options.files.empty()) options.files.emplace_back(kDefaultCommandFile);
  return options;
}

}  // namespace quoral::check

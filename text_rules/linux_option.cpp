#include "text_rules/linux_option.h"

namespace text {

std::optional<LinuxOption> linux_option(std::string_view command_line) {
  const size_t first = command_line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  const size_t last = command_line.find_last_not_of(" \t");
  const std::string_view word = command_line.substr(first, last - first + 1);
  if (word == "--help" || word == "-h") return LinuxOption::kHelp;
  if (word == "--version") return LinuxOption::kVersion;
  return std::nullopt;
}

}  // namespace text

#pragma once
// The two questions every Linux program answers, asked as QUORAL and VELTIS
// take their command line: as one text, the arguments joined by blanks.

#include <optional>
#include <string_view>

namespace text {

enum class LinuxOption { kHelp, kVersion };

// The option when the whole command line, blanks around it aside, is
// "--help", "-h" or "--version"; none otherwise, so that a file named like
// an option still runs when it is written as "./--help".
std::optional<LinuxOption> linux_option(std::string_view command_line);

}  // namespace text

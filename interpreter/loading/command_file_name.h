#pragma once
// The command file's name, from the command line.

#include <string>
#include <string_view>

namespace quoral {

inline constexpr char kDefaultCommandFile[] = "QUORAL.INI";

// The command line without its leading blanks and tabs; the default name
// when nothing but blanks and NULs is left.
std::string command_file_name(std::string_view command_line);

}  // namespace quoral

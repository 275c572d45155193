#pragma once
// The command file: its name from the command line, the search that tells
// whether it exists, and loading it into the line table.

#include <optional>
#include <string>
#include <string_view>

#include "interpreter/state.h"

namespace quoral {

inline constexpr char kDefaultCommandFile[] = "QUORAL.INI";

// command_file_name.cpp: the command line without its leading blanks and
// tabs; the default name when nothing but blanks and NULs is left.
std::string command_file_name(std::string_view command_line);

// command_file_search.cpp
// Whether name matches pattern as a directory search on the PC does: see
// the file for the rules.
bool name_matches(std::string_view pattern, std::string_view name);
// Whether the last component of name holds "*" or "?".
bool has_wildcards(std::string_view name);
// The path of the file that the name finds: a file, never a directory, in
// the name's directory, its last component matched by name_matches; the
// name itself when it is such a file. None when nothing matches.
std::optional<std::string> find_command_file(const std::string& name);

// command_file_loading.cpp
// Opens the file found for reading into s.command_file; a name with
// wildcards is not a file name and is left unopened.
void open_command_file(State& s, const std::string& found);
// Reads every line of the open command file into the line table.
void load_command_file(State& s);

}  // namespace quoral

#pragma once
// The search that tells whether the command file exists, as a directory
// search on the PC finds it.

#include <optional>
#include <string>
#include <string_view>

namespace quoral {

// Whether name matches pattern as a directory search on the PC does: see
// the file for the rules.
bool name_matches(std::string_view pattern, std::string_view name);
// Whether the last component of name holds "*" or "?".
bool has_wildcards(std::string_view name);
// The path of the file that the name finds: a file, never a directory, in
// the name's directory, its last component matched by name_matches; the
// name itself when it is such a file. None when nothing matches.
std::optional<std::string> find_command_file(const std::string& name);
// Whether path names a directory (or a link to one).
bool is_directory(const std::string& path);
// Whether anything at all is at path: a file, a directory, a device, ...
bool exists(const std::string& path);

}  // namespace quoral

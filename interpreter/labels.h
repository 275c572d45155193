#pragma once
// The label rules that the label search applies, for whoever needs to read a
// line as the search reads it.

#include <optional>
#include <string>

namespace quoral {

// The text after the first ":" of line, without trailing blanks and NULs,
// upper-cased; none when line has no ":". Leading blanks stay.
std::optional<std::string> name_after_colon(const std::string& line);

// The label name of line as the label search reads it: none when line is
// no label line (a dot line whose first four characters, upper-cased, are
// ".LAB") or has no ":".
std::optional<std::string> label_name(const std::string& line);

}  // namespace quoral

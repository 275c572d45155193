#pragma once
// Labels and jumps: the label rules, the jumps that .GOTO and .GOBACK lines
// ask for, and the label search that the loop runs for them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "interpreter/jump.h"
#include "interpreter/loading/line_table.h"

namespace quoral {

// The text after the first ":" of line, without trailing blanks and NULs,
// upper-cased; none when line has no ":". Leading blanks stay.
std::optional<std::string> name_after_colon(std::string_view line);

// The label name of line as the label search reads it: none when line is
// no label line (a dot line whose first four characters, upper-cased, are
// ".LAB") or has no ":".
std::optional<std::string> label_name(const std::string& line);

// A .GOTO line: a search below it for the name after its ":"; no jump
// without a ":".
Jump goto_jump(std::string_view line);

// A .GOBACK line: a search from line 1 for the name after its ":"; a
// restart at line 1 without a ":".
Jump goback_jump(std::string_view line);

// Fetches from entry `from` on until a dot line, upper-cased whole, is a
// label line named target. The entry after that label line; none when the
// search runs past the last line.
std::optional<int32_t> label_search(const LineTable& table, const std::string& target,
                                    int32_t from);

}  // namespace quoral

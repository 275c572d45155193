#pragma once
// The title option of the command line: "/0" and the title text up to the
// next "/", in which a title selector "~~" and a number may pick an
// alternative title.

#include <optional>
#include <string>
#include <string_view>

namespace veltis {

// The longest title that keeps the box, its shadow and the saved region on
// the 80-column screen; longer titles are cut to it.
inline constexpr int kTitleMax = 66;

// The text between "/0" and the next "/" (or the end), trailing blanks
// removed, leading blanks and letter case kept; nothing without "/0".
std::optional<std::string> title_option(std::string_view command_line);

// The title after its selector: "~~" and a number from 1 to 120 give that
// entry of the alternative-title table; any other number leaves it whole.
std::string select_title(std::string_view title);

// The title for line 1: the option's text, selected, cut to kTitleMax.
std::optional<std::string> title_from_command_line(std::string_view command_line);

}  // namespace veltis

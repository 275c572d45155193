#pragma once
// How a dot line is read: its argument between "(*" and "*)", and the case
// folding that the dispatcher applies before it looks at the line.

#include <string>
#include <string_view>

namespace quoral {

// The text between the first "(*" and the first "*)" after it, or to the
// end of the line without one; empty when the line has no "(*".
std::string argument_of(std::string_view line);
// Where that text begins in the line: after the "(*", or the line's end
// without one.
size_t argument_start(std::string_view line);

// The line upper-cased but for its argument: up to the "(*" and from the
// "*)" on.
std::string fold_case_for_dispatch(std::string_view line);

}  // namespace quoral

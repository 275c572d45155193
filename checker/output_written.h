#pragma once
// The report on standard output, for QUORAL-CHECK and QUORAL-SNAP: a report
// that did not get out (a full disk, a closed descriptor) must not pass for
// one that did, least of all for a script that keeps what they write.

#include <string_view>

#include "console/console.h"

namespace quoral {

// Ends the program with status after "PROGRAM: cannot write WHAT to
// standard output: why" on standard error, why the text of error.
[[noreturn]] void end_unwritten(console::Console& con, int error, std::string_view program,
                                std::string_view what, int status);

// Writes text on standard output; where the write fails, ends as above.
void write_or_end(console::Console& con, std::string_view text, std::string_view program,
                  std::string_view what, int status);

}  // namespace quoral

#pragma once
// The characters of a UTF-8 command file that the code page lacks, carried
// with the line being run: the screen shows "?" for each, while the text
// that leaves for Linux (a shell command, a launch, redirected output)
// keeps the character written, as a "?" is a wildcard to the shell.

#include <cstdint>

#include "code_pages/recoding.h"
#include "interpreter/loading/line_table.h"
#include "interpreter/state.h"

namespace quoral {

// The file's written characters that fall in the line that fetch made of
// the entries from `first` up to `after`, by their positions in that line.
code_pages::WrittenCharacters written_in_line(const LineTable& table,
                                              const code_pages::WrittenCharacters& file,
                                              int32_t first, int32_t after);

// Those of the current line's argument (its text between "(*" and "*)"),
// by their positions in the argument.
code_pages::WrittenCharacters written_in_argument(const State& s);

}  // namespace quoral

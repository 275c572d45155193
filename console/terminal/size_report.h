#pragma once
// The terminal's size asked of the terminal itself, where the kernel does
// not know it (a serial line gives 0 x 0 and never a resize signal): the
// cursor, saved, is moved as far down and right as it goes, its position
// reported, and restored. Any VT100 answers. The request goes out first in
// the round trip of the cursor's report; the terminal answers in order, so
// this report comes first among the answers (late_reply.h reads it).

#include <string>

namespace console {

struct TerminalSize {
  int rows;
  int cols;
};

// The size a terminal that the kernel gives none of is taken to have until
// it answers: the VT100's, and that of most terminals.
inline constexpr TerminalSize kUnknownTerminalSize{24, 80};

// The bytes that ask for the size.
std::string size_request();

}  // namespace console

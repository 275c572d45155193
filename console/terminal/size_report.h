#pragma once
// The terminal's size asked of the terminal itself, where the kernel does
// not know it (a serial line gives 0 x 0 and never a resize signal): the
// cursor, saved, is moved as far down and right as it goes, its position
// reported, and restored. Any VT100 answers. Pure, so that it is tested
// without a terminal.
//
// The request goes out just before the cursor query (cursor_query.h), in the
// same round trip: the terminal answers in order, so this report comes
// first, then the cursor's own, then the attributes reply. The cursor query
// takes the last report before that reply as the cursor's, and leaves this
// one among the typed bytes, where take_size_report finds it.

#include <optional>
#include <string>
#include <string_view>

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

// The answer to size_request among bytes read from the terminal (the first
// position report in them), taken out of them; nullopt, bytes unchanged,
// when there is none.
std::optional<TerminalSize> take_size_report(std::string& bytes);

}  // namespace console

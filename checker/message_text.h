#pragma once
// Text from a command file or from the command line as the reports of
// QUORAL-CHECK and QUORAL-SNAP show it: UTF-8, with every control byte
// written out as \xNN, so that nothing a file holds acts on the terminal,
// the editor or the picture that shows the message.

#include <string>
#include <string_view>

#include "code_pages/code_page.h"

namespace quoral {

// Bytes of the code page, as the programs hold a command file's text: each
// as the character it shows, but 0 to 31 and 127 as \xNN.
std::string page_text_shown(std::string_view bytes, const code_pages::CodePage& page);

// Text as Linux has it (names, arguments, commands that leave for the
// shell): valid UTF-8 as it is, but the control characters (0 to 31, 127
// and U+0080 to U+009F) as \xNN of their bytes, and so each byte that
// begins no valid character.
std::string linux_text_shown(std::string_view text);

}  // namespace quoral

#pragma once
// The findings' messages made the report's text: the checks write what they
// quote from the file in the code page, as the file is read; the report is
// UTF-8 with every control byte shown escaped (message_text.h).

#include "checker/findings.h"
#include "code_pages/code_page.h"

namespace quoral::check {

void show_in_utf8(Findings& findings, const code_pages::CodePage& page);

}  // namespace quoral::check

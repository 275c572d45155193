#pragma once
// The code page that the environment chooses for a program's run.

#include "code_pages/code_page.h"

namespace console {

// The page that QUORAL_CODEPAGE names, or 437; a value that names none is
// said in one line on standard error, before anything else is shown.
code_pages::CodePage chosen_code_page();

}  // namespace console

#pragma once
// The checks of single command lines, chosen by the line's command key as
// the dispatcher chooses its command.

#include "checker/findings.h"
#include "checker/script.h"

namespace quoral::check {

// Each command line by its key; unknown keys.
void check_commands(const Script& script, Findings& findings);

}  // namespace quoral::check

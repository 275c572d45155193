#pragma once
// Lines that no run reaches: those after a line that never lets the run go
// on to the next one, up to the next label.

#include "checker/findings.h"
#include "checker/script.h"

namespace quoral::check {

void check_reach(const Script& script, Findings& findings);

}  // namespace quoral::check

#pragma once
// Every check over one script.

#include "checker/findings.h"
#include "checker/script.h"

namespace quoral::check {

// All the checks, in the order of their findings' kinds.
Findings check_script(const Script& script);

}  // namespace quoral::check

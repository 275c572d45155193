#pragma once
// The checks of label lines, wherever they stand (a search finds them among
// a menu's item lines too): names that a search cannot tell apart, and names
// whose blanks and tabs a target must repeat exactly.

#include "checker/findings.h"
#include "checker/script.h"

namespace quoral::check {

void check_labels(const Script& script, Findings& findings);

}  // namespace quoral::check

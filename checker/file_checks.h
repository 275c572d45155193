#pragma once
// What the loader does to the file as a whole: long lines cut into several
// entries, the PC's table size, LF-only and lone-CR line ends.

#include "checker/findings.h"
#include "checker/script.h"

namespace quoral::check {

void check_file(const Script& script, Findings& findings);

}  // namespace quoral::check

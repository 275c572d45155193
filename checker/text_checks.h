#pragma once
// The checks of text lines: a line that looks like a command but is
// written as text.

#include "checker/findings.h"
#include "checker/script.h"

namespace quoral::check {

void check_text_lines(const Script& script, Findings& findings);

}  // namespace quoral::check

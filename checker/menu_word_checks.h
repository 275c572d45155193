#pragma once
// The words of a .MENU line: option words that QUORAL finds in its labels,
// and words outside them that are no option word (a misspelt CENTRE).

#include "checker/findings.h"
#include "checker/script.h"

namespace quoral::check {

void check_menu_words(const Script& script, const Menu& menu, Findings& findings);

}  // namespace quoral::check

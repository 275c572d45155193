#pragma once
// The checks of jumps: each target is looked for by the interpreter's own
// label search, from where the run would start it.

#include "checker/findings.h"
#include "checker/script.h"

namespace quoral::check {

void check_goto(const Script& script, const Unit& unit, Findings& findings);
void check_goback(const Script& script, const Unit& unit, Findings& findings);
// The labels that a menu's keys lead to.
void check_menu_labels(const Script& script, const Menu& menu, Findings& findings);

}  // namespace quoral::check

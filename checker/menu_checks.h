#pragma once
// The checks of menus: a menu that QUORAL refuses with "ERROR IN .MENU",
// keys that lead nowhere, and boxes that do not fit the screen.

#include "checker/findings.h"
#include "checker/script.h"

namespace quoral::check {

void check_menus(const Script& script, Findings& findings);

}  // namespace quoral::check

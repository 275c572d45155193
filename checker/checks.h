#pragma once
// The checks, each over the whole script, each adding what it finds.

#include "checker/findings.h"
#include "checker/script.h"

namespace quoral::check {

// command_checks.cpp: each command line by its key; unknown keys.
void check_commands(Script& script, Findings& findings);
// jump_checks.cpp: the targets of .GOTO, .GOBACK and menu keys.
void check_goto(Script& script, const Unit& unit, Findings& findings);
void check_goback(Script& script, const Unit& unit, Findings& findings);
void check_menu_labels(Script& script, const Menu& menu, Findings& findings);
// menu_checks.cpp: the argument, the end line, the keys and the items.
void check_menus(Script& script, Findings& findings);
// label_checks.cpp: label lines that a search misses.
void check_labels(Script& script, Findings& findings);
// reach_checks.cpp: lines after an end or a jump that no label leads to.
void check_reach(Script& script, Findings& findings);
// file_checks.cpp: what the loader does to long lines and long files.
void check_file(Script& script, Findings& findings);
// encoding_checks.cpp: characters the code page lacks, and mixed encodings.
void check_encoding(Script& script, Findings& findings);

// All of them.
Findings check_script(Script& script);

}  // namespace quoral::check

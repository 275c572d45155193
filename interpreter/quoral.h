#pragma once
// QUORAL, the menu and script interpreter, and the steps its areas share.

#include <string>
#include <string_view>

#include "console/console.h"
#include "interpreter/state.h"

namespace quoral {

// The whole program: startup, loading, the loop. Ends through exit_with_code.
[[noreturn]] void run(console::Console& con, std::string_view command_line);

// startup.cpp: the command-file name, the existence test, the usage text,
// loading into the line table.
// loop.cpp
void fetch(State& s);                   // next line into the current line, with continuation
void extract_argument(State& s);        // the current line becomes its argument
void fold_case_for_dispatch(State& s);  // upper-case all but the argument
void fold_case_whole(State& s);         // upper-case every character
void text_output(State& s);             // the current line to standard output
void screen_clear(State& s);            // every cell blank in the text attribute
// The key poll repeated until a key comes, blocking between polls; the
// break key (or the end of a redirected input) ends the program meanwhile.
console::KeyCode next_key(State& s);

// labels.cpp
void goto_step(State& s);
void goback_step(State& s);
void label_search(State& s);

// menu_box.cpp and menu_choice.cpp: the .MEN command. Comes back with the
// no-branch flag clear and ".GOB" in the command key after a choice, or set
// after the menu error; ends the program after an end-level choice.
void menu_command(State& s);

// screen_commands.cpp
void locate_command(State& s);  // .LOC
void colour_command(State& s);  // .COL
void pause_command(State& s);   // .PAU

// program_commands.cpp
void shell_command(State& s);                // .SHE
[[noreturn]] void launch_command(State& s);  // .LAU

}  // namespace quoral

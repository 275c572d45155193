#pragma once
// The console steps that several commands share: a line of text out, the
// screen clear, the wait for a key.

#include "console/console.h"
#include "interpreter/state.h"

namespace quoral {

// The current line to standard output, with a line break.
void text_output(State& s);

// Every cell blank in the text attribute.
void screen_clear(State& s);

// The key poll repeated until a key comes, blocking between polls; the
// break key (or the end of a redirected input) ends the program meanwhile.
console::KeyCode next_key(State& s);

}  // namespace quoral

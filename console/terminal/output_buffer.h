#pragma once
// Standard output gathered in memory while it goes to a file or a pipe, so
// that a run of text lines costs a write per buffer and not per line. The
// console empties it before every wait for a key or a line, before a child
// starts, before keystrokes are handed to the shell and at every end of the
// program; the end guard empties it on a sudden end (a signal, exit()).
// One buffer for the process, in the record that the signal handlers read
// (signal_state.h).

#include <string_view>

namespace console::output_buffer {

// From now on, bytes for fd are held here until flushed.
void start(int fd);
bool started();
// Appends bytes, writing out what is held first when they do not fit.
void write(std::string_view bytes);
// Writes out what is held. A refused write (closed pipe, full disk) drops
// the bytes, as an unbuffered write would have lost them.
void flush();
// flush() from a signal handler: async-signal-safe, it writes only what an
// interrupted flush had not yet written, and it gives up on a descriptor
// that takes nothing for a tenth of a second.
void flush_from_handler();

}  // namespace console::output_buffer

#pragma once
// The terminal put back on every sudden end of the process: a signal whose
// default action ends it (SIGINT from Ctrl+C, SIGTERM, SIGHUP, SIGQUIT, a
// fault, abort() after an uncaught exception) or exit() from anywhere. The
// record is filled while the terminal is taken and read by the signal
// handlers, which do only async-signal-safe steps: the bytes that reset the
// display are fixed in advance, the modes are put back with tcsetattr, and
// the signal is raised again with its default action, so that the parent
// sees the process ended by it. Standard output held in memory (see
// output_buffer.h) is written out first, on every such end.

namespace console {

class TtyModes;

namespace end_guard {

// Installs the handlers, once per process. A signal that was ignored when
// the program started (as under nohup) stays ignored.
void install();

// While armed, a sudden end writes the reset bytes (SGR, scroll region,
// cursor visible; the cursor stays) on display_fd (-1: none) and puts back
// the modes found by each TtyModes that is taken.
void arm(int display_fd, const TtyModes& display, const TtyModes& keys);
// The console has put the terminal back itself (for a child, or at the end).
void disarm();

// Does the restore if armed, and disarms. Async-signal-safe.
void restore_now();

// Ends the process by sig with its default action, as if no handler had
// been installed. Async-signal-safe.
[[noreturn]] void die_by(int sig);

}  // namespace end_guard
}  // namespace console

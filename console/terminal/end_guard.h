#pragma once
// The terminal put back on every sudden end of the process: a signal whose
// default action ends it (SIGINT from Ctrl+C, SIGTERM, SIGHUP, SIGQUIT, a
// fault, abort() after an uncaught exception, the real-time signals, every
// other one of signal(7)'s) or exit() from anywhere. The
// record (in signal_state.h) is filled while the terminal is taken and read
// by the signal handlers, which do only async-signal-safe steps: the bytes
// that reset the display are fixed in advance and given up on after a short
// wait where the terminal takes nothing, the modes are put back with
// tcsetattr, and the signal is raised again with its default action, so
// that the parent sees the process ended by it. Standard output held in memory (see
// output_buffer.h) is written out first, on every such end.

#include <span>

#include "console/terminal/signal_state.h"

namespace console::end_guard {

// Installs the handlers, once per process, and unblocks the signals they
// handle. A signal that was ignored when the program started (as under
// nohup) stays ignored, SIGINT apart: the break key always ends the program.
void install();

// While armed, a sudden end carries out the undo: the actions in their
// order, which the terminal's set-up has built from its list of steps (see
// terminal_setup.h). Copied here, to the record that the handlers read.
void arm(std::span<const UndoAction> undo);
// The console has put the terminal back itself (for a child, or at the end).
void disarm();

// A query's answers are due on fd until until_ms: a sudden end reads them
// first, so that they do not reach the shell. answer_came() once they have.
void expect_answer(int fd, int64_t until_ms);
void answer_came();

// Does the restore if armed, and disarms. Async-signal-safe.
void restore_now();

// Ends the process by sig with its default action, as if no handler had
// been installed. Async-signal-safe.
[[noreturn]] void die_by(int sig);
// Raises sig with its default action, unblocked: async-signal-safe, for a
// handler that hands the signal on (an ending one, or the stop of SIGTSTP,
// after which it returns once the process continues).
void raise_with_default_action(int sig);

}  // namespace console::end_guard

#pragma once
// SIGCONT noted: the program was stopped (Ctrl+Z, SIGSTOP) and runs again.
// The time it did not run is not the terminal's: a key sequence whose first
// byte came before the stop waits afresh for the rest. And the terminal was
// someone else's meanwhile: the console takes it again and repaints. The
// handler sets a flag for the first and writes a byte to a pipe, which the
// key wait polls, for the second, so that both happen outside the handler.

namespace console::continue_signal {

// Installs the handler and makes the pipe, once per process. Without a pipe
// a continue still sets the flag; only the wait is not woken by it.
void install();
// What the handler does, for a stop that the kernel dropped (a process
// group without job control), after which no SIGCONT comes.
// Async-signal-safe.
void note();
// Whether the program was continued since the last call (the key decoder's).
bool take();
// The pipe's read end, readable while a continue has not been taken by
// take_for_screen; -1 without.
int fd();
// Whether the program was continued since the last call (the screen's);
// empties the pipe.
bool take_for_screen();

}  // namespace console::continue_signal

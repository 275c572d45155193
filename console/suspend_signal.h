#pragma once
// Suspend and continue. SIGTSTP (the terminal's Ctrl+Z, or another process)
// gives the terminal back as a sudden end does, by the end guard's undo,
// and then stops the process with the signal's default action; the kernel
// drops that stop where the process group has no job control (a login
// shell's own group), and the program simply goes on. SIGCONT, after any
// stop (SIGSTOP included, which cannot be caught), and the return from a
// dropped stop are turned into a readable descriptor, as a resize is: the
// console then takes the terminal again and repaints it outside the handler.

namespace console::suspend_signal {

// Creates the pipe and installs both handlers, once per process. -1 when
// the pipe cannot be made; then suspend stops the program as it would
// stop any other, and a continue goes unnoticed.
int install();
// The pipe's read end, readable while a continue has not been taken; -1 without.
int fd();
// Whether the program went on after a stop (or a dropped one) since the
// last call; empties the pipe.
bool take();

}  // namespace console::suspend_signal

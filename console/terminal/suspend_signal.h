#pragma once
// Suspend: SIGTSTP (the terminal's Ctrl+Z, or another process) gives the
// terminal back as a sudden end does, by the end guard's undo, and then
// stops the process with the signal's default action. The kernel drops that
// stop where the process group has no job control (a login shell's own
// group), and the program simply goes on. Either way the program then runs
// again as after a continue (continue_signal.h): the console takes the
// terminal again and repaints it.

namespace console::suspend_signal {

// Installs the handler, once per process; a suspend that was ignored when
// the program started stays ignored.
void install();

}  // namespace console::suspend_signal

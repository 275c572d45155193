#pragma once
// SIGCONT noted: the program was stopped (Ctrl+Z, SIGSTOP) and runs again.
// The time it did not run is not the terminal's: a key sequence whose first
// byte came before the stop waits afresh for the rest.

namespace console::continue_signal {

// Installs the handler, once per process. The handler only sets a flag, and
// interrupts the wait it lands in, which then looks again.
void install();
// Whether the program was continued since the last call.
bool take();

}  // namespace console::continue_signal

#pragma once
// SIGWINCH turned into a readable descriptor: the handler only writes a
// byte to a pipe, and the key wait polls the pipe beside the keyboard, so
// that a resize wakes the wait and is dealt with outside the handler.

namespace console::resize_signal {

// Creates the pipe and installs the handler, once per process. -1 when the
// pipe cannot be made; then resizes go unnoticed.
int install();
// The pipe's read end, readable while a resize has not been taken; -1 without.
int fd();
// Whether a resize came since the last call; empties the pipe.
bool take();

}  // namespace console::resize_signal

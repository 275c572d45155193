#pragma once
// The few system calls the terminal backend makes on its descriptors, each
// retried on EINTR, so that the rest of the backend reads as plain steps.

#include <poll.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace console::tty_io {

// Writes every byte, looping over partial writes and interruptions, and
// waiting while a non-blocking descriptor is full. False
// when the descriptor refuses them (closed pipe, full disk): the caller
// goes on as if they had been written.
bool write_all(int fd, std::string_view bytes);
// Why the write_all just made failed: its errno (EIO where there is none).
int write_error();
// One step of write_all: writes some of the bytes, retrying interruptions
// and waiting while a non-blocking descriptor is full. Gives the number
// written, or 0 when the descriptor refuses them. Async-signal-safe.
size_t write_some(int fd, std::string_view bytes);

// Appends what is waiting on fd without blocking. Gives the number of bytes
// read; 0 when none were waiting; -1 at the end of the input (end of file,
// or a terminal hung up).
int read_waiting(int fd, std::string& into);

// Blocks until fd is readable, or the timeout passes (-1: no timeout).
// True when it is readable (or at its end).
bool wait_readable(int fd, int timeout_ms);

// poll(2) until the deadline on now_ms()'s clock (-1: none): a signal that
// interrupts it does not start the wait afresh. The count of ready
// descriptors; 0 once the deadline has passed. Async-signal-safe.
int poll_until(pollfd* fds, unsigned count, int64_t deadline_ms);

// Milliseconds on a clock that never goes back. Async-signal-safe.
int64_t now_ms();

}  // namespace console::tty_io

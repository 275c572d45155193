#include "console/terminal/output_buffer.h"

#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/terminal/signal_state.h"
#include "console/terminal/tty_io.h"

namespace console::output_buffer {

namespace {

constexpr size_t kCapacity = OutputBufferState::kCapacity;

// How long the handler waits for a full pipe to take the next bytes before
// it gives them up: a reader that has stopped must not keep a dying
// program alive.
constexpr int kHandlerWaitMs = 100;

OutputBufferState& state() {
  return signal_state.output;
}

// Empties the buffer: held first, so that a handler in between sees
// nothing to write.
void emptied() {
  state().held = 0;
  state().done = 0;
}

// Writes from done up to held, moving done on after each write. A
// signal that lands between a write's return and the move of done has
// those bytes written again by the handler: a window of a few
// instructions, left open rather than blocking the signals, since a
// write blocked on a full pipe must still let a signal end the program.
void write_held() {
  OutputBufferState& s = state();
  while (s.done < s.held) {
    const size_t size = std::min(s.held - s.done, s.write_size.load());
    const size_t n = tty_io::write_some(s.fd, std::string_view(output_bytes.bytes + s.done, size));
    if (n == 0) break;
    s.done += n;
  }
  emptied();
}

// write_held for a signal handler: it never waits on a full descriptor
// for longer than kHandlerWaitMs.
void write_held_from_handler() {
  OutputBufferState& s = state();
  while (s.done < s.held) {
    pollfd p{s.fd, POLLOUT, 0};
    const int ready = tty_io::poll_until(&p, 1, tty_io::now_ms() + kHandlerWaitMs);
    if (ready <= 0 || (p.revents & POLLOUT) == 0) break;
    const ssize_t n =
        ::write(s.fd, output_bytes.bytes + s.done, std::min(s.held - s.done, s.write_size.load()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    s.done += static_cast<size_t>(n);
  }
  emptied();
}

}  // namespace

// To a pipe or a socket a write of at most PIPE_BUF bytes is whole or
// nothing, so a signal that cuts into a blocked write finds none of its
// bytes written and the handler writes them once; a file takes any size.
void start(int fd) {
  struct stat info {};
  if (fstat(fd, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)))
    state().write_size = PIPE_BUF;
  state().fd = fd;
}

bool started() {
  return state().fd >= 0;
}

void write(std::string_view bytes) {
  OutputBufferState& s = state();
  if (s.held + bytes.size() > kCapacity) flush();
  if (bytes.size() > kCapacity) {
    tty_io::write_all(s.fd, bytes);  // larger than the buffer: straight out, after what was held
    return;
  }
  const size_t held = s.held;
  std::memcpy(output_bytes.bytes + held, bytes.data(), bytes.size());
  s.held = held + bytes.size();  // the bytes are in place before a handler can see them held
}

void flush() {
  if (state().fd < 0 || state().held == 0) return;
  write_held();
}

void flush_from_handler() {
  if (state().fd < 0) return;
  const int saved = errno;
  write_held_from_handler();
  errno = saved;
}

}  // namespace console::output_buffer

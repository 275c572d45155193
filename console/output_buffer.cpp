#include "console/output_buffer.h"

#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "console/tty_io.h"

namespace console::output_buffer {

namespace {

constexpr size_t kCapacity = 32 * 1024;

// held grows as bytes are appended; done counts those already written by
// the flush under way. A handler writes bytes done to held.
char buffer[kCapacity];
volatile size_t held = 0;
volatile size_t done = 0;
int out_fd = -1;
// The most that one write may carry. To a pipe or a socket a write of at
// most PIPE_BUF bytes is whole or nothing, so a signal that cuts into a
// blocked write finds none of its bytes written and the handler writes
// them once; a file takes any size.
size_t write_size = kCapacity;

// How long the handler waits for a full pipe to take the next bytes before
// it gives them up: a reader that has stopped must not keep a dying
// program alive.
constexpr int kHandlerWaitMs = 100;

void fence() {
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

// Empties the buffer: held first, so that a handler in between sees
// nothing to write.
void emptied() {
  held = 0;
  fence();
  done = 0;
}

// Writes from done up to held, moving done on after each write. A
// signal that lands between a write's return and the move of done has
// those bytes written again by the handler: a window of a few
// instructions, left open rather than blocking the signals, since a
// write blocked on a full pipe must still let a signal end the program.
void write_held() {
  while (done < held) {
    const size_t size = std::min(held - done, write_size);
    const size_t n = tty_io::write_some(out_fd, std::string_view(buffer + done, size));
    if (n == 0) break;
    done = done + n;
  }
  emptied();
}

// write_held for a signal handler: it never waits on a full descriptor
// for longer than kHandlerWaitMs.
void write_held_from_handler() {
  while (done < held) {
    pollfd p{out_fd, POLLOUT, 0};
    const int ready = tty_io::poll_until(&p, 1, tty_io::now_ms() + kHandlerWaitMs);
    if (ready <= 0 || (p.revents & POLLOUT) == 0) break;
    const ssize_t n = ::write(out_fd, buffer + done, std::min(held - done, write_size));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done = done + static_cast<size_t>(n);
  }
  emptied();
}

}  // namespace

void start(int fd) {
  out_fd = fd;
  struct stat info {};
  if (fstat(fd, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)))
    write_size = PIPE_BUF;
}

bool started() {
  return out_fd >= 0;
}

void write(std::string_view bytes) {
  if (held + bytes.size() > kCapacity) flush();
  if (bytes.size() > kCapacity) {
    tty_io::write_all(out_fd, bytes);  // larger than the buffer: straight out, after what was held
    return;
  }
  std::memcpy(buffer + held, bytes.data(), bytes.size());
  fence();  // the bytes are in place before a handler can see them held
  held = held + bytes.size();
}

void flush() {
  if (out_fd < 0 || held == 0) return;
  write_held();
}

void flush_now() {
  if (out_fd < 0) return;
  const int saved = errno;
  write_held_from_handler();
  errno = saved;
}

}  // namespace console::output_buffer

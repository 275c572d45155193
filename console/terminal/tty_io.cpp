#include "console/terminal/tty_io.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>

namespace console::tty_io {

namespace {

// A descriptor that another process has made non-blocking (the same open
// pipe or terminal, shared) refuses bytes while it is full; they are not to
// be lost, so the write waits until it takes more.
bool wait_writable(int fd) {
  pollfd p{fd, POLLOUT, 0};
  for (;;) {
    const int n = poll(&p, 1, -1);
    if (n < 0 && errno == EINTR) continue;
    return n > 0 && (p.revents & POLLOUT) != 0;
  }
}

}  // namespace

size_t write_some(int fd, std::string_view bytes) {
  for (;;) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && wait_writable(fd)) continue;
    return n > 0 ? static_cast<size_t>(n) : 0;
  }
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const size_t n = write_some(fd, bytes);
    if (n == 0) return false;
    bytes.remove_prefix(n);
  }
  return true;
}

int write_error() {
  return errno != 0 ? errno : EIO;
}

int read_waiting(int fd, std::string& into) {
  if (!wait_readable(fd, 0)) return 0;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
    if (n <= 0) return -1;  // a hung-up terminal reads as 0 or EIO
    into.append(buffer, static_cast<size_t>(n));
    return static_cast<int>(n);
  }
}

bool wait_readable(int fd, int timeout_ms) {
  pollfd p{fd, POLLIN, 0};
  return poll_until(&p, 1, timeout_ms < 0 ? -1 : now_ms() + timeout_ms) > 0;
}

int poll_until(pollfd* fds, unsigned count, int64_t deadline_ms) {
  for (;;) {
    const int64_t left = deadline_ms < 0 ? -1 : std::max<int64_t>(deadline_ms - now_ms(), 0);
    const int n = poll(fds, count, static_cast<int>(std::min<int64_t>(left, INT32_MAX)));
    if (n >= 0) return n;
    if (errno != EINTR) return 0;
  }
}

int64_t now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

}  // namespace console::tty_io

#include "console/resize_signal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace console::resize_signal {

namespace {

int pipe_fds[2] = {-1, -1};  // read end, write end; both non-blocking, closed on exec

void on_resize(int) {
  const int saved_errno = errno;
  const char byte = 1;
  // A full pipe already holds a resize not taken: this one adds nothing.
  [[maybe_unused]] const ssize_t written = write(pipe_fds[1], &byte, 1);
  errno = saved_errno;
}

}  // namespace

int install() {
  if (pipe_fds[0] >= 0) return pipe_fds[0];
  if (pipe2(pipe_fds, O_NONBLOCK | O_CLOEXEC) < 0) return -1;
  struct sigaction action {};
  action.sa_handler = on_resize;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, nullptr);
  return pipe_fds[0];
}

int fd() {
  return pipe_fds[0];
}

bool take() {
  if (pipe_fds[0] < 0) return false;
  bool came = false;
  char buffer[64];
  while (read(pipe_fds[0], buffer, sizeof buffer) > 0) came = true;
  return came;
}

}  // namespace console::resize_signal

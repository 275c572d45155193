#include "console/terminal/resize_signal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "console/terminal/signal_state.h"

namespace console::resize_signal {

namespace {

ResizePipeState& pipe_state() {
  return signal_state.resize;
}

void on_resize(int) {
  const int saved_errno = errno;
  const char byte = 1;
  // A full pipe already holds a resize not taken: this one adds nothing.
  [[maybe_unused]] const ssize_t written = write(pipe_state().write_end, &byte, 1);
  errno = saved_errno;
}

}  // namespace

int install() {
  if (pipe_state().read_end >= 0) return pipe_state().read_end;
  int ends[2];
  if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) < 0) return -1;
  pipe_state().write_end = ends[1];
  pipe_state().read_end = ends[0];
  struct sigaction action {};
  action.sa_handler = on_resize;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, nullptr);
  return ends[0];
}

int fd() {
  return pipe_state().read_end;
}

bool take() {
  const int read_end = pipe_state().read_end;
  if (read_end < 0) return false;
  bool came = false;
  char buffer[64];
  while (read(read_end, buffer, sizeof buffer) > 0) came = true;
  return came;
}

}  // namespace console::resize_signal

#include "console/terminal/continue_signal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace console::continue_signal {

namespace {

volatile sig_atomic_t continued = 0;
int pipe_fds[2] = {-1, -1};  // read end, write end; both non-blocking, closed on exec
bool installed = false;

void on_continue(int) {
  note();
}

}  // namespace

void install() {
  if (installed) return;
  installed = true;
  if (pipe2(pipe_fds, O_NONBLOCK | O_CLOEXEC) < 0) pipe_fds[0] = pipe_fds[1] = -1;
  struct sigaction action {};
  action.sa_handler = on_continue;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // a wait in poll(2) returns all the same
  sigaction(SIGCONT, &action, nullptr);
}

void note() {
  const int saved_errno = errno;
  continued = 1;
  const char byte = 1;
  // A full pipe already holds a continue not taken: this one adds nothing.
  if (pipe_fds[1] >= 0) {
    [[maybe_unused]] const ssize_t written = write(pipe_fds[1], &byte, 1);
  }
  errno = saved_errno;
}

bool take() {
  if (continued == 0) return false;
  continued = 0;
  return true;
}

int fd() {
  return pipe_fds[0];
}

bool take_for_screen() {
  if (pipe_fds[0] < 0) return false;
  bool came = false;
  char buffer[64];
  while (read(pipe_fds[0], buffer, sizeof buffer) > 0) came = true;
  return came;
}

}  // namespace console::continue_signal

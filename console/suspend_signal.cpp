#include "console/suspend_signal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "console/end_guard.h"

namespace console::suspend_signal {

namespace {

int pipe_fds[2] = {-1, -1};  // read end, write end; both non-blocking, closed on exec

void note_continue() {
  const char byte = 1;
  // A full pipe already holds a continue not taken: this one adds nothing.
  [[maybe_unused]] const ssize_t written = write(pipe_fds[1], &byte, 1);
}

void on_suspend(int);

void catch_suspend() {
  struct sigaction action {};
  action.sa_handler = on_suspend;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &action, nullptr);
}

// The terminal first, then the stop itself: the default action, raised with
// the signal unblocked, stops the process right here until SIGCONT.
void on_suspend(int) {
  const int saved_errno = errno;
  end_guard::restore_now();
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTSTP, &action, nullptr);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  // Continued, or never stopped: the handler again for the next time.
  catch_suspend();
  note_continue();
  errno = saved_errno;
}

void on_continue(int) {
  const int saved_errno = errno;
  note_continue();
  errno = saved_errno;
}

}  // namespace

int install() {
  if (pipe_fds[0] >= 0) return pipe_fds[0];
  if (pipe2(pipe_fds, O_NONBLOCK | O_CLOEXEC) < 0) return -1;
  // A suspend that was ignored when the program started stays ignored.
  struct sigaction old {};
  if (sigaction(SIGTSTP, nullptr, &old) != 0 || old.sa_handler != SIG_IGN) catch_suspend();
  struct sigaction action {};
  action.sa_handler = on_continue;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGCONT, &action, nullptr);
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

}  // namespace console::suspend_signal

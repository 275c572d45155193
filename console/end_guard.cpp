#include "console/end_guard.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "console/output_buffer.h"

namespace console::end_guard {

namespace {

// Signals whose default action ends the process.
constexpr int kEndSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGABRT, SIGSEGV,
                               SIGBUS,  SIGFPE,  SIGILL,    SIGALRM, SIGUSR1, SIGUSR2,
                               SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS};

bool installed = false;

EndGuardState& guard() {
  return signal_state.end_guard;
}

void write_bytes(int fd, const char* p, size_t left) {
  while (left > 0) {
    const ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n, left -= static_cast<size_t>(n);
  }
}

void carry_out(const UndoAction& action) {
  if (action.sets_modes)
    tcsetattr(action.fd, TCSANOW, &action.modes);
  else
    write_bytes(action.fd, action.bytes, action.byte_count);
}

// The terminal first: it must be put back even when the output's reader
// has stopped and the gathered bytes cannot go.
void on_end_signal(int sig) {
  restore_now();
  output_buffer::flush_from_handler();
  die_by(sig);
}

// A normal end waits for the output's reader, as any write does.
void on_exit() {
  output_buffer::flush();
  restore_now();
}

}  // namespace

void install() {
  if (installed) return;
  installed = true;
  for (int sig : kEndSignals) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = on_end_signal;
    // One handler at a time: a second end signal waits for the first to die.
    sigemptyset(&action.sa_mask);
    for (int other : kEndSignals) sigaddset(&action.sa_mask, other);
    sigaction(sig, &action, nullptr);
  }
  std::atexit(on_exit);
}

void arm(std::span<const UndoAction> undo) {
  EndGuardState& g = guard();
  g.armed = false;
  g.action_count = std::min(undo.size(), g.actions.size());
  std::copy_n(undo.begin(), g.action_count, g.actions.begin());
  g.armed = true;  // the record is whole before a handler can see it armed
}

void disarm() {
  guard().armed = false;
}

void restore_now() {
  EndGuardState& g = guard();
  if (!g.armed.exchange(false)) return;
  for (size_t i = 0; i < g.action_count; ++i) carry_out(g.actions[i]);
}

void die_by(int sig) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  _exit(128 + sig);  // a signal whose default action does not end the process
}

}  // namespace console::end_guard

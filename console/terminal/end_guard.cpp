#include "console/terminal/end_guard.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "console/terminal/output_buffer.h"
#include "console/terminal/tty_io.h"

namespace console::end_guard {

namespace {

// Signals whose default action ends the process (signal(7)), besides the
// real-time ones, which all do.
constexpr int kEndSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGABRT, SIGSEGV, SIGBUS,
                               SIGFPE,  SIGILL,  SIGTRAP,   SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU,
                               SIGXFSZ, SIGIO,   SIGVTALRM, SIGPROF, SIGSYS,  SIGPWR,  SIGSTKFLT};

// How long the reset bytes may wait for a terminal that has stopped
// reading, as the gathered output does (output_buffer.cpp).
constexpr int kWriteWaitMs = 100;

bool installed = false;

sigset_t end_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kEndSignals) sigaddset(&set, sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&set, sig);
  return set;
}

// The break key is the program's own: its handler goes in whatever SIGINT's
// disposition was (a shell without job control starts a background command
// with it ignored, and a script passes that on). Any other signal ignored
// at the start (SIGHUP under nohup) stays ignored.
bool keeps_ignored(int sig) {
  struct sigaction old {};
  return sig != SIGINT && sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN;
}

EndGuardState& guard() {
  return signal_state.end_guard;
}

// Gives up after kWriteWaitMs on a terminal that takes nothing (a stopped
// reader, a full buffer), so that the modes are still put back and the
// process ends. The descriptor is non-blocking meanwhile, so that a write
// never waits for room inside the kernel.
void write_bytes(int fd, const char* p, size_t left) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  const int64_t deadline = tty_io::now_ms() + kWriteWaitMs;
  while (left > 0) {
    const ssize_t n = write(fd, p, left);
    if (n > 0) {
      p += n, left -= static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    pollfd room{fd, POLLOUT, 0};
    if (n < 0 && errno == EAGAIN && tty_io::poll_until(&room, 1, deadline) > 0) continue;
    break;
  }
  if (flags >= 0) fcntl(fd, F_SETFL, flags);
}

// Reads the terminal's input, in the raw mode still in force, until the
// attributes reply (CSI ? ... c) that ends the answers has come, or the
// deadline passes; what else is read was typed and is dropped, as at the
// end. Async-signal-safe.
void read_answer_still_due() {
  EndGuardState& g = guard();
  const int fd = g.answer_fd.exchange(-1);
  if (fd < 0) return;
  enum class State { kText, kEsc, kCsi, kPrivate } state = State::kText;
  pollfd ready{fd, POLLIN, 0};
  char buffer[256];
  while (tty_io::poll_until(&ready, 1, g.answer_until_ms) > 0) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    for (ssize_t i = 0; i < n; ++i) {
      const char c = buffer[i];
      if (c == '\x1b') {
        state = State::kEsc;
      } else if (state == State::kEsc) {
        state = c == '[' ? State::kCsi : State::kText;
      } else if (state == State::kCsi) {
        state = c == '?' ? State::kPrivate : State::kText;
      } else if (state == State::kPrivate) {
        if (c == 'c') return;
        if (c < 0x30 || c > 0x3F) state = State::kText;
      }
    }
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
  const sigset_t ending = end_signals();
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sigismember(&ending, sig) != 1 || keeps_ignored(sig)) continue;
    struct sigaction action {};
    action.sa_handler = on_end_signal;
    action.sa_mask = ending;  // one handler at a time: a second end signal waits for the first
    sigaction(sig, &action, nullptr);
  }
  // A mask inherited from the parent would keep them from ever coming.
  sigprocmask(SIG_UNBLOCK, &ending, nullptr);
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
  read_answer_still_due();
  for (size_t i = 0; i < g.action_count; ++i) carry_out(g.actions[i]);
}

void expect_answer(int fd, int64_t until_ms) {
  EndGuardState& g = guard();
  g.answer_fd = -1;
  g.answer_until_ms = until_ms;
  g.answer_fd = fd;  // last: a handler that sees it sees its deadline
}

void answer_came() {
  guard().answer_fd = -1;
}

void raise_with_default_action(int sig) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
}

void die_by(int sig) {
  raise_with_default_action(sig);
  _exit(128 + sig);  // a signal whose default action does not end the process
}

}  // namespace console::end_guard

#include "console/end_guard.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "console/output_buffer.h"
#include "console/tty_modes.h"

namespace console::end_guard {

namespace {

// SGR reset, then the scroll region reset between a save and a restore of
// the cursor, since setting the region homes the cursor; then the cursor
// shown. The content of the screen stays as it is.
constexpr char kResetBytes[] =
    "\x1b[0m\x1b"
    "7\x1b[r\x1b"
    "8\x1b[?25h";

// Signals whose default action ends the process.
constexpr int kEndSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGABRT, SIGSEGV,
                               SIGBUS,  SIGFPE,  SIGILL,    SIGALRM, SIGUSR1, SIGUSR2,
                               SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS};

struct SavedModes {
  int fd = -1;      // the terminal; -1 for none
  termios modes{};  // the modes found there
};

// Filled by arm while the handlers cannot run it (armed is 0), read by them.
struct Record {
  int display_fd = -1;    // where the reset bytes go; -1 headless
  SavedModes saved[2]{};  // standard input's (when another terminal), then the display's
};

Record record;
volatile sig_atomic_t armed = 0;
bool installed = false;

void write_reset(int fd) {
  const char* p = kResetBytes;
  size_t left = sizeof kResetBytes - 1;
  while (left > 0) {
    const ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n, left -= static_cast<size_t>(n);
  }
}

SavedModes saved_of(const TtyModes& modes) {
  if (!modes.taken() || !modes.found()) return SavedModes{};
  return SavedModes{modes.fd(), *modes.found()};
}

// The terminal first: it must be put back even when the output's reader
// has stopped and the gathered bytes cannot go.
void on_end_signal(int sig) {
  restore_now();
  output_buffer::flush_now();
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

void arm(int display_fd, const TtyModes& display, const TtyModes& keys) {
  armed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  record.display_fd = display_fd;
  record.saved[0] = saved_of(keys);  // undone in the order the console gives them back
  record.saved[1] = saved_of(display);
  // The record is whole before a handler can see it armed: the compiler may
  // not move the stores above past this point.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  armed = 1;
}

void disarm() {
  armed = 0;
}

void restore_now() {
  if (!armed) return;
  armed = 0;
  if (record.display_fd >= 0) write_reset(record.display_fd);
  for (const SavedModes& s : record.saved)
    if (s.fd >= 0) tcsetattr(s.fd, TCSANOW, &s.modes);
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

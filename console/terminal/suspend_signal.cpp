#include "console/terminal/suspend_signal.h"

#include <signal.h>

#include <cerrno>

#include "console/terminal/continue_signal.h"
#include "console/terminal/end_guard.h"

namespace console::suspend_signal {

namespace {

bool installed = false;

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
  end_guard::raise_with_default_action(SIGTSTP);
  // Continued, or never stopped: the handler again for the next time, and
  // the terminal to be taken again either way.
  catch_suspend();
  continue_signal::note();
  errno = saved_errno;
}

}  // namespace

void install() {
  if (installed) return;
  installed = true;
  struct sigaction old {};
  if (sigaction(SIGTSTP, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) return;
  catch_suspend();
}

}  // namespace console::suspend_signal

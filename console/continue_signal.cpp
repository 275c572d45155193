#include "console/continue_signal.h"

#include <signal.h>

namespace console::continue_signal {

namespace {

volatile sig_atomic_t continued = 0;
bool installed = false;

void on_continue(int) {
  continued = 1;
}

}  // namespace

void install() {
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = on_continue;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // a wait in poll(2) returns all the same
  sigaction(SIGCONT, &action, nullptr);
}

bool take() {
  if (continued == 0) return false;
  continued = 0;
  return true;
}

}  // namespace console::continue_signal

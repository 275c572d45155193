#pragma once
// Starting a program in a new pseudo-terminal, as the session leader with the
// pty as its controlling terminal.

#include <sys/types.h>
#include <termios.h>

#include <string>

namespace e2e {

struct Launch;

struct Spawned {
  int master = -1;    // the pty's master side, non-blocking and close-on-exec
  pid_t pid = -1;     // the running program; -1 when it could not be started
  std::string error;  // why it could not be started
};

// Starts launch.argv with the modes and size given, its standard streams
// redirected as the launch asks.
Spawned spawn_in_pty(const Launch& launch, const termios& modes);

}  // namespace e2e

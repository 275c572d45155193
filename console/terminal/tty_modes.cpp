#include "console/terminal/tty_modes.h"

#include <unistd.h>

#include <cerrno>

namespace console {

namespace {

// Characters that the line discipline would act on though ICANON is off.
constexpr int kDisabledChars[] = {
    VQUIT,           // Ctrl+\ gives 28
    VSTART,  VSTOP,  // Ctrl+Q and Ctrl+S give 17 and 19 (IXON is off as well)
    VLNEXT,  VDISCARD,
#ifdef VDSUSP
    VDSUSP,
#endif
#ifdef VSTATUS
    VSTATUS,
#endif
};

int set_modes(int fd, const termios& modes) {
  int result;
  do result = tcsetattr(fd, TCSANOW, &modes);
  while (result < 0 && errno == EINTR);
  return result;
}

}  // namespace

termios raw_modes(const termios& found) {
  termios raw = found;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNCR | INLCR | ICRNL | IXON | IXOFF | ISTRIP | PARMRK);
#ifdef IUCLC
  raw.c_iflag &= ~static_cast<tcflag_t>(IUCLC);
#endif
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHOE | ECHOK | ECHONL | IEXTEN);
  for (int c : kDisabledChars) raw.c_cc[c] = _POSIX_VDISABLE;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

bool TtyModes::take(int fd) {
  termios found{};
  if (tcgetattr(fd, &found) < 0) return false;
  fd_ = fd;
  found_ = found;
  taken_ = set_modes(fd, raw_modes(found)) == 0;
  return taken_;
}

void TtyModes::give_back() {
  if (!taken_) return;
  set_modes(fd_, *found_);
  taken_ = false;
}

void TtyModes::take_again() {
  if (!found_) return;
  taken_ = set_modes(fd_, raw_modes(*found_)) == 0;
}

}  // namespace console

#pragma once
// A terminal's modes as a shell leaves them, for tests of what a program
// changes and puts back.

#include <termios.h>

namespace test_support {

// A cooked, echoing UTF-8 line with flow control and the usual control
// characters.
inline termios cooked_modes() {
  termios t{};
  t.c_iflag = ICRNL | IXON | BRKINT | IMAXBEL | IUTF8;
  t.c_oflag = OPOST | ONLCR;
  t.c_cflag = CREAD | CS8 | HUPCL;
  t.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | ECHOCTL | ECHOKE | IEXTEN;
  t.c_cc[VINTR] = 0x03;   // Ctrl+C
  t.c_cc[VQUIT] = 0x1C;   // Ctrl+backslash
  t.c_cc[VERASE] = 0x7F;  // the Backspace key's DEL
  t.c_cc[VKILL] = 0x15;   // Ctrl+U
  t.c_cc[VEOF] = 0x04;    // Ctrl+D
  t.c_cc[VSTART] = 0x11;  // Ctrl+Q
  t.c_cc[VSTOP] = 0x13;   // Ctrl+S
  t.c_cc[VSUSP] = 0x1A;   // Ctrl+Z
  t.c_cc[VREPRINT] = 0x12;
  t.c_cc[VWERASE] = 0x17;
  t.c_cc[VLNEXT] = 0x16;
  t.c_cc[VDISCARD] = 0x0F;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  cfsetispeed(&t, B38400);
  cfsetospeed(&t, B38400);
  return t;
}

}  // namespace test_support

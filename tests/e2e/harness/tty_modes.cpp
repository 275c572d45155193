#include "harness/tty_modes.h"

#include <cstddef>
#include <iterator>

namespace e2e {
namespace {

struct FlagName {
  tcflag_t termios::*field;  // which flag word
  tcflag_t bit;              // the flag
  const char* name;
};

// The flags a raw-mode program typically turns off and has to restore.
constexpr FlagName kFlags[] = {
    {&termios::c_lflag, ICANON, "ICANON"}, {&termios::c_lflag, ECHO, "ECHO"},
    {&termios::c_lflag, ECHOE, "ECHOE"},   {&termios::c_lflag, ECHOK, "ECHOK"},
    {&termios::c_lflag, ECHONL, "ECHONL"}, {&termios::c_lflag, ECHOCTL, "ECHOCTL"},
    {&termios::c_lflag, ISIG, "ISIG"},     {&termios::c_lflag, IEXTEN, "IEXTEN"},
    {&termios::c_lflag, TOSTOP, "TOSTOP"}, {&termios::c_iflag, ICRNL, "ICRNL"},
    {&termios::c_iflag, INLCR, "INLCR"},   {&termios::c_iflag, IGNCR, "IGNCR"},
    {&termios::c_iflag, IXON, "IXON"},     {&termios::c_iflag, IXOFF, "IXOFF"},
    {&termios::c_iflag, BRKINT, "BRKINT"}, {&termios::c_iflag, ISTRIP, "ISTRIP"},
    {&termios::c_iflag, INPCK, "INPCK"},   {&termios::c_iflag, IUTF8, "IUTF8"},
    {&termios::c_oflag, OPOST, "OPOST"},   {&termios::c_oflag, ONLCR, "ONLCR"},
    {&termios::c_cflag, PARENB, "PARENB"}, {&termios::c_cflag, CSIZE, "CSIZE"},
};

struct CharName {
  size_t index;  // into c_cc
  const char* name;
};

constexpr CharName kChars[] = {
    {VMIN, "VMIN"},     {VTIME, "VTIME"}, {VINTR, "VINTR"}, {VQUIT, "VQUIT"},   {VSUSP, "VSUSP"},
    {VERASE, "VERASE"}, {VKILL, "VKILL"}, {VEOF, "VEOF"},   {VSTART, "VSTART"}, {VSTOP, "VSTOP"},
};

void add(std::string& out, const std::string& entry) {
  if (!out.empty()) out += "; ";
  out += entry;
}

}  // namespace

termios sane_modes() {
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

std::string mode_difference(const termios& before, const termios& after) {
  std::string out;
  for (const FlagName& f : kFlags) {
    tcflag_t was = before.*f.field & f.bit;
    tcflag_t now = after.*f.field & f.bit;
    if (was == now) continue;
    // CSIZE is a field of several bits: a change there is neither on nor off.
    add(out, std::string(f.name) + (now == 0   ? " on -> off"
                                    : was == 0 ? " off -> on"
                                               : " changed"));
  }
  for (const CharName& c : kChars) {
    if (before.c_cc[c.index] != after.c_cc[c.index]) {
      add(out, std::string(c.name) + ' ' + std::to_string(before.c_cc[c.index]) + " -> " +
                   std::to_string(after.c_cc[c.index]));
    }
  }
  return out;
}

}  // namespace e2e

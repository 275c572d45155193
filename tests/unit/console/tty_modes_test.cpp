#include "console/terminal/tty_modes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/cooked_modes.h"

namespace console {
namespace {

using test_support::cooked_modes;

// The member pointer picks the flag word, so one loop can check input, output and local flags
// alike.
struct FlagCase {
  const char* name;
  tcflag_t termios::*field;  // which flag word
  tcflag_t flag;
  bool on;  // in raw mode
};

const FlagCase kFlags[] = {
    {"ICANON: no line editing", &termios::c_lflag, ICANON, false},
    {"ECHO: the program echoes", &termios::c_lflag, ECHO, false},
    {"IEXTEN: no literal-next or discard", &termios::c_lflag, IEXTEN, false},
    {"ISIG: Ctrl+C stays the interrupt", &termios::c_lflag, ISIG, true},
    {"ICRNL: Enter gives 13", &termios::c_iflag, ICRNL, false},
    {"IXON: Ctrl+S and Ctrl+Q reach the program", &termios::c_iflag, IXON, false},
    {"IUTF8 kept", &termios::c_iflag, IUTF8, true},
    {"BRKINT kept", &termios::c_iflag, BRKINT, true},
    {"OPOST: output processing as found", &termios::c_oflag, OPOST, true},
    {"ONLCR as found", &termios::c_oflag, ONLCR, true},
};

TEST(RawModes, Flags) {
  const termios raw = raw_modes(cooked_modes());
  for (const FlagCase& c : kFlags) EXPECT_EQ((raw.*c.field & c.flag) != 0, c.on) << c.name;
  // Compared whole, so a change to any control flag, such as character size or parity, fails here.
  EXPECT_EQ(raw.c_cflag, cooked_modes().c_cflag);
}

struct CharCase {
  const char* name;
  int index;  // into c_cc
  cc_t value;
};

// ISIG stays on, so VQUIT would still raise its signal; _POSIX_VDISABLE lets byte 28 arrive as
// input instead. VMIN and VTIME count only because ICANON is off.
const CharCase kChars[] = {
    {"Ctrl+C interrupts", VINTR, 3},
    {"Ctrl+\\ gives 28", VQUIT, _POSIX_VDISABLE},
    {"Ctrl+Z suspends, as found", VSUSP, 0x1A},
    {"Ctrl+Q gives 17", VSTART, _POSIX_VDISABLE},
    {"Ctrl+S gives 19", VSTOP, _POSIX_VDISABLE},
    {"Ctrl+V gives 22", VLNEXT, _POSIX_VDISABLE},
    {"Ctrl+O gives 15", VDISCARD, _POSIX_VDISABLE},
    {"the erase byte stays, for the key decoder", VERASE, 127},
    {"a read returns with the first byte", VMIN, 1},
    {"and waits for it", VTIME, 0},
};

TEST(RawModes, ControlCharacters) {
  const termios raw = raw_modes(cooked_modes());
  for (const CharCase& c : kChars) EXPECT_EQ(raw.c_cc[c.index], c.value) << c.name;
}

TEST(RawModes, TakingSomethingThatIsNoTerminalChangesNothing) {
  int fds[2];
  // Asserted, since fds holds no usable descriptors if pipe fails.
  ASSERT_EQ(pipe(fds), 0);
  TtyModes modes;
  EXPECT_FALSE(modes.take(fds[0]));
  EXPECT_FALSE(modes.taken());
  modes.give_back();  // harmless
  // After a failed take there are no modes to set again, so this must not turn taken() true.
  modes.take_again();
  EXPECT_FALSE(modes.taken());
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
}  // namespace console

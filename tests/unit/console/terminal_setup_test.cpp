#include "console/terminal/terminal_setup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "console/terminal/control_sequences.h"
#include "console/terminal/end_guard.h"
#include "console/terminal/signal_state.h"
#include "support/cooked_modes.h"

namespace console {
namespace {

// What a signal handler writes when the program ends suddenly: the
// display's modes put back, the cursor saved and restored around the
// scroll region's reset, which homes it.
constexpr char kGuardBytes[] = "\033[0m\0337\033[r\0338\033[?25h\033(B\017";

// What taking the terminal again sends: what a child can leave set, put
// right. The first take sends nothing.
const std::string kTakeBytes =
    std::string(control::kOriginAndRegionReset) + std::string(control::kAutoWrapOn) +
    std::string(control::kReplaceMode) + std::string(control::kAsciiCharacterSet) +
    std::string(control::kMouseReportsOff) + std::string(control::kBracketedPasteOff) +
    std::string(control::kNormalKeys);

// The undo of the display's modes, in the order they are put back; the
// cursor goes back around the one that homes it.
TEST(DisplayUndo, PutsTheCursorBackAroundTheRegionReset) {
  EXPECT_EQ(display_undo("<", ">"), "\x1b[0m<\x1b[r>\x1b[?25h\x1b(B\x0f");
  const std::string guard = display_undo(control::kSaveCursor, control::kRestoreCursor);
  EXPECT_EQ(guard, kGuardBytes);
  EXPECT_LE(guard.size(), UndoAction::kBytesMax);
}

// A pseudo-terminal in cooked modes: the set-up takes its slave side, and
// what it is sent there is read from the master side.
class Pty {
 public:
  Pty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    const termios found = test_support::cooked_modes();
    if (slave_ >= 0) tcsetattr(slave_, TCSANOW, &found);
  }
  ~Pty() {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  int fd() const { return slave_; }
  // Everything the terminal was sent so far.
  std::string sent() const {
    std::string bytes;
    pollfd p{master_, POLLIN, 0};
    char buffer[256];
    while (poll(&p, 1, 50) > 0) {
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
  }
  // Whether it is in the modes it was found in, not in raw mode.
  bool as_found() const {
    termios modes{};
    tcgetattr(slave_, &modes);
    const termios found = test_support::cooked_modes();
    return modes.c_iflag == found.c_iflag && modes.c_lflag == found.c_lflag &&
           modes.c_cc[VSUSP] == found.c_cc[VSUSP];
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

class TerminalSetupTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(display_.fd() >= 0 && keys_.fd() >= 0); }
  void TearDown() override { end_guard::disarm(); }

  Pty display_;
  Pty keys_;  // a keyboard on another terminal than the display
};

// What a sudden end does, from the record that taking armed, is what the
// give-back does, to the display and to a keyboard of its own; each is
// done once, and taking again arms it again. (A sudden end is the last
// thing the process does, so nothing takes the terminal after it.)
TEST_F(TerminalSetupTest, TheEndGuardUndoesWhatTheGiveBackUndoes) {
  ASSERT_TRUE(display_.as_found() && keys_.as_found());
  TerminalSetup setup;
  setup.take(display_.fd(), keys_.fd());
  EXPECT_FALSE(display_.as_found());
  EXPECT_FALSE(keys_.as_found());
  EXPECT_EQ(display_.sent(), "");
  EXPECT_EQ(setup.take_owed(), "");

  setup.give_back("undo");
  EXPECT_EQ(display_.sent(), "undo");
  EXPECT_TRUE(display_.as_found());
  EXPECT_TRUE(keys_.as_found());
  end_guard::restore_now();  // disarmed: nothing more
  EXPECT_EQ(display_.sent(), "");

  setup.take_again();
  EXPECT_FALSE(display_.as_found());
  EXPECT_FALSE(keys_.as_found());
  EXPECT_EQ(display_.sent(), "") << "sent with the next frame, in its write";
  EXPECT_EQ(setup.take_owed(), kTakeBytes);
  EXPECT_EQ(setup.take_owed(), "");
  end_guard::restore_now();
  EXPECT_EQ(display_.sent(), kGuardBytes);
  EXPECT_TRUE(display_.as_found());
  EXPECT_TRUE(keys_.as_found());
  EXPECT_EQ(keys_.sent(), "");  // the keyboard's terminal is sent nothing
  end_guard::restore_now();
  EXPECT_EQ(display_.sent(), "");
}

// Once the terminal is known to have the keyboard protocol its flags are
// pushed where it is taken, popped at every give-back and by the end guard,
// and pushed again at every take.
TEST_F(TerminalSetupTest, TheKeyboardProtocolIsAStepOfTheList) {
  const std::string push(control::kPushKeyboardFlags), pop(control::kPopKeyboardFlags);
  TerminalSetup setup;
  setup.take(display_.fd(), -1);
  EXPECT_FALSE(setup.keyboard_protocol_pushed());
  setup.use_keyboard_protocol();
  EXPECT_TRUE(setup.keyboard_protocol_pushed());
  EXPECT_EQ(setup.take_owed(), push);

  setup.give_back("undo");
  EXPECT_EQ(display_.sent(), "undo" + pop) << "popped after the display's modes";
  EXPECT_FALSE(setup.keyboard_protocol_pushed());

  setup.take_again();
  EXPECT_EQ(setup.take_owed(), push + kTakeBytes);
  end_guard::restore_now();
  EXPECT_EQ(display_.sent(), kGuardBytes + pop);
  EXPECT_TRUE(display_.as_found());
}

// Headless, the undo is the keyboard's modes alone.
TEST_F(TerminalSetupTest, WithoutADisplayOnlyTheKeyboardIsPutBack) {
  TerminalSetup setup;
  setup.take(-1, keys_.fd());
  EXPECT_FALSE(keys_.as_found());
  end_guard::restore_now();
  EXPECT_TRUE(keys_.as_found());
  EXPECT_EQ(keys_.sent(), "");
}

}  // namespace
}  // namespace console

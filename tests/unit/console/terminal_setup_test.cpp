#include "console/terminal_setup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "console/control_sequences.h"
#include "console/end_guard.h"
#include "console/signal_state.h"

namespace console {
namespace {

// What a signal handler writes when the program ends suddenly: the
// display's modes put back, the cursor saved and restored around the
// scroll region's reset, which homes it.
constexpr char kGuardBytes[] = "\033[0m\0337\033[r\0338\033[?25h";

// The undo of the display's modes, in the order they are put back; the
// cursor goes back around the one that homes it.
TEST(DisplayUndo, PutsTheCursorBackAroundTheRegionReset) {
  EXPECT_EQ(display_undo("<", ">"), "\x1b[0m<\x1b[r>\x1b[?25h");
  const std::string guard = display_undo(control::kSaveCursor, control::kRestoreCursor);
  EXPECT_EQ(guard, kGuardBytes);
  EXPECT_LE(guard.size(), UndoAction::kBytesMax);
}

// A pseudo-terminal: the set-up takes its slave side as the display, and
// what it sends there is read from the master side.
class TerminalSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    display_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    ASSERT_GE(display_, 0);
  }
  void TearDown() override {
    end_guard::disarm();
    close(display_);
    close(master_);
  }

  // Everything the display was sent so far.
  std::string sent() {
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
  bool line_editing() {
    termios modes{};
    tcgetattr(display_, &modes);
    return (modes.c_lflag & ICANON) != 0;
  }

  int master_ = -1;
  int display_ = -1;
};

// What a sudden end does, from the record that taking armed, is what the
// give-back does; each is done once, and taking again arms it again. (A
// sudden end is the last thing the process does, so nothing takes the
// terminal after it.)
TEST_F(TerminalSetupTest, TheEndGuardUndoesWhatTheGiveBackUndoes) {
  ASSERT_TRUE(line_editing());
  TerminalSetup setup;
  setup.take(display_, -1);
  EXPECT_FALSE(line_editing());
  EXPECT_EQ(sent(), "");

  setup.give_back("undo");
  EXPECT_EQ(sent(), "undo");
  EXPECT_TRUE(line_editing());
  end_guard::restore_now();  // disarmed: nothing more
  EXPECT_EQ(sent(), "");

  setup.take_again();
  EXPECT_FALSE(line_editing());
  end_guard::restore_now();
  EXPECT_EQ(sent(), kGuardBytes);
  EXPECT_TRUE(line_editing());
  end_guard::restore_now();
  EXPECT_EQ(sent(), "");
}

}  // namespace
}  // namespace console

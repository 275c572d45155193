#include "console/terminal/cursor_query.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace console {
namespace {

// The console's end and the terminal's end of a connection.
class CursorQuery : public ::testing::Test {
 protected:
  // A socket pair carries bytes both ways, as a terminal does, where a pipe would not do so
  // portably. The fatal check keeps the test body from running without it.
  void SetUp() override { ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds_), 0); }
  void TearDown() override {
    close(fds_[0]);
    close(fds_[1]);
  }
  void terminal_sends(const std::string& bytes) {
    ASSERT_EQ(write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Makes a single read of at most 64 bytes. It blocks if nothing was sent, so call it only after
  // a query has written its requests.
  std::string terminal_got() {
    char buffer[64];
    const ssize_t n = read(fds_[1], buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : "";
  }
  int fds_[2] = {-1, -1};
};

TEST_F(CursorQuery, AnsweredWithKeysTypedAround) {
  // Three keys surround the two replies: a, the report for row 7 and column 12, b, the attributes
  // reply, c.
  terminal_sends("a\x1b[7;12Rb\x1b[?1;2cc");
  std::string typed = "before:";
  const std::optional<CursorPosition> at = query_cursor(fds_[0], typed, 5000);
  ASSERT_TRUE(at);
  EXPECT_EQ(at->row, 7);
  EXPECT_EQ(at->col, 12);
  EXPECT_EQ(typed, "before:abc");
  EXPECT_EQ(terminal_got(), "\x1b[6n\x1b[c");
}

TEST_F(CursorQuery, NoAnswerInTimeGivesUpAndKeepsTheBytes) {
  terminal_sends("xy\x1b[3;3R");  // a report, but no attributes reply after it
  std::string typed;
  EXPECT_FALSE(query_cursor(fds_[0], typed, 50));
  EXPECT_EQ(typed, "xy\x1b[3;3R");
}

// Signals that interrupt the wait (a resize storm) do not start it afresh:
// it ends at its deadline.
TEST_F(CursorQuery, SignalsDoNotStretchTheWait) {
  struct sigaction action {
  }, before{};
  action.sa_handler = [](int) {};  // no SA_RESTART: each one interrupts the poll
  sigaction(SIGWINCH, &action, &before);
  // The signals are aimed at this thread, the one that waits; sent to the process, they could be
  // delivered to the other thread.
  const pthread_t waiter = pthread_self();
  std::atomic<bool> done = false;
  std::thread storm([&] {
    // The storm lasts up to 300 times 5 ms, about 1500 ms. A wait begun afresh at each signal
    // would outlast it and exceed the 750 ms allowed below, while a kept deadline ends near 100
    // ms.
    for (int i = 0; i < 300 && !done; ++i) {
      pthread_kill(waiter, SIGWINCH);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  std::string typed;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(query_cursor(fds_[0], typed, 100));
  const auto waited = std::chrono::steady_clock::now() - start;
  done = true;
  // Joined before the old handler is put back, so no signal of the storm arrives after that.
  storm.join();
  sigaction(SIGWINCH, &before, nullptr);
  EXPECT_LT(waited, std::chrono::milliseconds(750));
}

TEST_F(CursorQuery, AnAttributesReplyWithoutAReport) {
  terminal_sends("\x1b[?6c");
  std::string typed;
  // The attributes reply is taken out of the typed bytes even when no position came with it.
  EXPECT_FALSE(query_cursor(fds_[0], typed, 5000));
  EXPECT_EQ(typed, "");
}

}  // namespace
}  // namespace console

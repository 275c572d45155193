// Standard output redirected to a file is gathered in memory; these runs
// show that nothing is lost and that the order with a child's output is
// kept, however the program ends.

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "program_run.h"

namespace e2e {
namespace {

using namespace std::string_literals;

class BufferedOutput : public ProgramFiles {
 protected:
  // More text than one buffer holds, a child writing to the same file, more
  // text, then a pause whose prompt is the last output before its wait.
  std::string write_run() {
    std::string bytes;
    for (int i = 1; i <= 3000; ++i) bytes += "Text line " + std::to_string(i) + "\r\n";
    bytes += ".SHELL (*echo child*)\r\nafter the child\r\n.PAUSE (*waiting*)\r\n.END\r\n";
    return write_bytes("run.ini", bytes);
  }
  static std::string expected_output() {
    std::string text = "\r\n";
    for (int i = 1; i <= 3000; ++i) text += "Text line " + std::to_string(i) + "\r\n";
    return text + "child\nafter the child\r\nwaiting";
  }
};

TEST_F(BufferedOutput, EveryEndWritesAllOfItInOrder) {
  struct Case {
    const char* name;
    std::string stdin_path;  // "" reads the terminal
    std::string key;         // typed at the pause
    int signal;              // sent at the pause
    ExitStatus status;
  } cases[] = {
      {"break key", "", "\x03", 0, ExitStatus{-1, SIGINT}},
      {"SIGTERM", "", "", SIGTERM, ExitStatus{-1, SIGTERM}},
      {"SIGHUP", "", "", SIGHUP, ExitStatus{-1, SIGHUP}},
      {"end of the input", "/dev/null", "", 0, ExitStatus{-1, SIGINT}},
      {"Esc in the pause", "", "\x1b", 0, ExitStatus{0, 0}},
  };
  const std::string file = write_run();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = (dir_ / "out").string();
    PtyTerminal term(
        quoral(file, {.env = {"COMSPEC=/bin/sh"}, .stdin_path = c.stdin_path, .stdout_path = out}));
    ASSERT_TRUE(term.started()) << term.error();
    if (c.stdin_path.empty()) {
      // The prompt is in the file before the pause waits: the wait wrote it out.
      ASSERT_TRUE(term.wait_for([&] { return read("out").ends_with("waiting"); }))
          << read("out").substr(0, 200);
      if (!c.key.empty()) {
        ASSERT_TRUE(term.type(c.key));
      }
      if (c.signal != 0) term.send_signal(c.signal);
    }
    const auto end = term.wait_exit();
    ASSERT_TRUE(end) << term.dump();
    EXPECT_EQ(*end, c.status);
    EXPECT_TRUE(read("out") == expected_output()) << read("out").substr(0, 300);
  }
}

// A reader that has stopped: output fills the pipe and the program blocks
// in its write, the terminal raw. An ending signal must still end it, with
// the terminal put back, and not wait for the reader.
TEST_F(BufferedOutput, AnEndingSignalDoesNotWaitForAStoppedReader) {
  struct Case {
    const char* name;
    std::string key;  // typed while the write is blocked
    int signal;       // sent then
  } cases[] = {
      {"break key", "\x03", SIGINT},
      {"SIGTERM", "", SIGTERM},
      {"SIGHUP", "", SIGHUP},
  };
  const std::string file = write_bytes(
      "loop.ini", ".PAUSE (*go*)\r\n.LABEL:L\r\n" + std::string(79, 'X') + "\r\n.GOBACK:L\r\n");
  const std::string fifo = (dir_ / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // open, never read
    ASSERT_GE(reader, 0);
    PtyTerminal term(quoral(file, {.stdout_path = fifo}));
    ASSERT_TRUE(term.started()) << term.error();
    ASSERT_TRUE(
        term.wait_for([&] { return term.modes_now() && !(term.modes_now()->c_lflag & ICANON); }));
    ASSERT_TRUE(term.type("\r"));
    ASSERT_TRUE(term.wait_for([&] {
      int queued = 0;
      return ioctl(reader, FIONREAD, &queued) == 0 && queued >= 60000;  // the pipe is full
    }));
    if (!c.key.empty()) {
      ASSERT_TRUE(term.type(c.key));
    } else {
      term.send_signal(c.signal);
    }
    const auto end = term.wait_exit();
    close(reader);
    ASSERT_TRUE(end) << "still running after the signal";
    EXPECT_EQ(*end, (ExitStatus{-1, c.signal}));
    ASSERT_TRUE(term.modes_at_exit());
    EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_at_exit()), "");
  }
}

}  // namespace
}  // namespace e2e

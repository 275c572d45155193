// Standard output redirected to a file is gathered in memory; these runs
// show that nothing is lost and that the order with a child's output is
// kept, however the program ends.

#include <signal.h>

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

}  // namespace
}  // namespace e2e

// Output that never waits, and keys over a slow link: a loop's text is seen
// as it scrolls, and ESCDELAY lets a key's sequence arrive in pieces.

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "harness/pty_terminal.h"
#include "program_run.h"
#include "terminal_picture.h"

namespace e2e {
namespace {

class SteadyOutput : public ProgramFiles {};

// The loop never waits for a key, so only the steady frame rate shows its
// text; the break key still ends it, the terminal put back.
TEST_F(SteadyOutput, ALoopThatNeverWaitsIsSeenScrolling) {
  const std::string file =
      write_lines("loop.ini", {".CLS", ".LABEL:L", "round and round", ".GOBACK:L"});
  for (const Size size : {Size{25, 80}, Size{24, 80}, Size{20, 60}, Size{43, 132}}) {
    SCOPED_TRACE(name_of(size));
    PtyTerminal term(quoral(file, {.rows = size.rows, .cols = size.cols}));
    ASSERT_TRUE(term.started()) << term.error();
    // Every row above the cursor's, which the next line's CR LF leaves blank.
    const int last = std::min(size.rows, 25) - 1;
    ASSERT_TRUE(term.wait_for(
        [&] {
          return term.row_text(1) == "round and round" && term.row_text(last) == "round and round";
        },
        Ms(3000)))
        << term.dump();
    EXPECT_FALSE(term.exited());
    const size_t mark = term.mark();
    EXPECT_TRUE(term.wait_for([&] { return term.output_since(mark).size() > 100; }, Ms(2000)))
        << "frames keep coming";
    ASSERT_TRUE(term.type("\x03"));
    const auto end = term.wait_exit();
    ASSERT_TRUE(end) << term.dump();
    EXPECT_EQ(end->signal, SIGINT);
    EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_at_exit()), "");
  }
}

// Esc at a pause ends the run; with ESCDELAY=400, an Up whose bytes arrive
// 150 ms apart is one key (the pause goes on to the next line), and nothing
// of it is left over. With the 25 ms wait the same split is an Esc. Over
// SSH the default wait is 100 ms: a split of 40 ms is joined, and ESCDELAY
// still wins.
TEST_F(SteadyOutput, EscdelayJoinsASequenceSplitOnTheWay) {
  const std::string file =
      write_lines("pause.ini", {".CLS", "before", ".PAUSE", "after the pause", ".PAUSE"});
  struct Case {
    const char* escdelay;
    const char* ssh;
    int split_ms;
    bool went_on;
  } cases[] = {{"ESCDELAY=400", "SSH_TTY", 150, true},
               {"ESCDELAY", "SSH_TTY", 150, false},
               {"ESCDELAY", "SSH_CONNECTION=10.0.0.1 5000 10.0.0.2 22", 40, true},
               {"ESCDELAY=400", "SSH_TTY=/dev/pts/9", 150, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.escdelay) + " " + c.ssh);
    PtyTerminal term(quoral(file, {.env = {c.escdelay, c.ssh}}));
    ASSERT_TRUE(term.wait_for_text("before")) << term.dump();
    term.wait_quiet(Ms(100));
    ASSERT_TRUE(term.type("\x1b"));
    usleep(c.split_ms * 1000);  // the link's delay; nothing comes from the program meanwhile
    ASSERT_TRUE(term.type("[A"));
    if (c.went_on) {
      ASSERT_TRUE(term.wait_for_text("after the pause")) << c.escdelay << term.dump();
      EXPECT_FALSE(term.screen().find_text("[A").has_value()) << c.escdelay << term.dump();
      ASSERT_TRUE(term.type("x"));
    }
    const auto end = term.wait_exit();
    ASSERT_TRUE(end) << c.escdelay << term.dump();
    EXPECT_EQ(end->code, 0);
  }
}

}  // namespace
}  // namespace e2e

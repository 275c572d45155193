// The programs inside tmux and GNU screen, the terminals that many users
// have: a pane smaller than 80 x 25, tmux's reflow of a resized pane, and
// screen's colours and erases.

#include "harness/multiplexer.h"

#include <string>
#include <vector>

#include "harness/pty_terminal.h"
#include "program_run.h"
#include "terminal_picture.h"

namespace e2e {
namespace {

class InMultiplexer : public ProgramFiles {
 protected:
  std::string menu() {
    return write_lines("menu.ini", {".COLOR 15,1", ".CLS", ".MENU BORDER SHADOW (*abc:A,A,A*)",
                                    "a  First", "b  Second", "c  Third", ".END of the menu",
                                    ".LABEL:A", ".LOCATE 25,1 (*chosen at the bottom*)", ".PAUSE"});
  }
  // The run on an 80 x 25 terminal of its own, once it shows `until`, after
  // `keys` typed at the menu.
  Picture reference(const std::string& file, const std::string& until,
                    const std::string& keys = "") {
    PtyTerminal term(quoral(file));
    if (!keys.empty()) {
      EXPECT_TRUE(term.wait_for_text("Enter Choice:")) << term.dump();
      term.type(keys);
    }
    EXPECT_TRUE(term.wait_for_text(until)) << term.dump();
    term.wait_quiet(Ms(200));
    return picture_of(term);
  }
};

// An 80 x 24 tmux: the prompt on row 25 of the model stands on the pane's
// last row with the cursor after it, in tmux's own capture too.
TEST_F(InMultiplexer, TmuxPaneSmallerThanTheScreen) {
  const std::string file = menu();
  const Picture ref = reference(file, "chosen at the bottom", "a");
  Multiplexer mux(Multiplexer::kTmux);
  PtyTerminal term(mux.launch({kQuoral, file}, {.cwd = dir_.string(), .rows = 24}));
  ASSERT_TRUE(term.wait_for_text("Enter Choice:")) << term.dump();
  ASSERT_TRUE(term.type("a"));
  ASSERT_TRUE(term.wait_for_text(24, "chosen at the bottom")) << term.dump();
  term.wait_quiet(Ms(200));
  EXPECT_EQ(window_mismatch(term, ref, 2, 1), "") << term.dump();
  EXPECT_NE(mux.capture().find("chosen at the bottom"), std::string::npos) << mux.capture();
  ASSERT_TRUE(term.type("x"));
  EXPECT_TRUE(term.wait_for([&] { return mux.inner_exit() == 0; })) << term.dump();
}

// tmux reflows a pane that shrinks and grows again, or is split and
// unsplit, and leaves pieces of old rows beyond the 80 x 25 area: each
// resize ends with that area erased and the screen as before.
TEST_F(InMultiplexer, TmuxReflowLeavesNothingOutsideTheScreen) {
  const std::string file = menu();
  const Picture ref = reference(file, "Enter Choice:");
  Multiplexer mux(Multiplexer::kTmux);
  PtyTerminal term(mux.launch({kQuoral, file}, {.cwd = dir_.string(), .rows = 30, .cols = 100}));
  ASSERT_TRUE(term.wait_for_text("Enter Choice:")) << term.dump();
  EXPECT_TRUE(term.wait_for([&] { return whole_mismatch(term, ref).empty(); }))
      << whole_mismatch(term, ref) << term.dump();

  term.resize(20, 60);
  term.wait_quiet(Ms(300));
  term.resize(30, 100);
  EXPECT_TRUE(term.wait_for([&] { return whole_mismatch(term, ref).empty(); }))
      << "shrink and grow: " << whole_mismatch(term, ref) << term.dump();

  mux.command({"split-window", "-v", "-l", "10", "-t", "e2e", "sleep 600"});
  term.wait_quiet(Ms(300));
  mux.command({"kill-pane", "-t", "e2e:0.1"});
  EXPECT_TRUE(term.wait_for([&] { return whole_mismatch(term, ref).empty(); }))
      << "split and unsplit: " << whole_mismatch(term, ref) << term.dump();
}

// GNU screen: an outer terminal's COLORTERM=truecolor does not cost the
// colours, and with TERM=xterm-256color in the window (whose entry claims
// back-colour erase, which screen does not do) the screen has no holes.
TEST_F(InMultiplexer, ScreenKeepsTheColours) {
  const std::string file = menu();
  const Picture ref = reference(file, "Enter Choice:");
  const struct {
    const char* name;
    std::vector<std::string> outer_env, inner_env;
  } cases[] = {
      {"COLORTERM=truecolor", {"COLORTERM=truecolor"}, {}},
      {"TERM=xterm-256color inside", {}, {"TERM=xterm-256color"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Multiplexer mux(Multiplexer::kScreen);
    PtyTerminal term(
        mux.launch({kQuoral, file}, {.env = c.outer_env, .cwd = dir_.string()}, c.inner_env));
    ASSERT_TRUE(term.wait_for_text("Enter Choice:")) << term.dump();
    EXPECT_TRUE(term.wait_for([&] { return whole_mismatch(term, ref).empty(); }))
        << whole_mismatch(term, ref) << term.dump();
    ASSERT_TRUE(term.type("a"));
    ASSERT_TRUE(term.wait_for_text("chosen at the bottom")) << term.dump();
    const std::string hardcopy = mux.capture();
    EXPECT_NE(hardcopy.find("chosen at the bottom"), std::string::npos) << hardcopy;
  }
}

}  // namespace
}  // namespace e2e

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

// The reference's rows as text, as tmux's capture-pane gives them: UTF-8,
// without the blanks at each row's end.
std::vector<std::string> text_rows(const Picture& picture) {
  std::vector<std::string> rows;
  for (int row = 1; row <= 25; ++row) {
    std::string text;
    for (int col = 1; col <= 80; ++col) {
      const char32_t ch = picture.at(row, col).glyph;
      if (ch < 0x80) {
        text += static_cast<char>(ch);
      } else if (ch < 0x800) {
        text += static_cast<char>(0xC0 | ch >> 6);
        text += static_cast<char>(0x80 | (ch & 0x3F));
      } else {
        text += static_cast<char>(0xE0 | ch >> 12);
        text += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (ch & 0x3F));
      }
    }
    text.erase(text.find_last_not_of(' ') + 1);
    rows.push_back(text);
  }
  return rows;
}

// The first row where tmux's own record of the pane differs from the
// reference, or "".
std::string capture_mismatch(const std::string& capture, const Picture& reference) {
  const std::vector<std::string> want = text_rows(reference);
  std::vector<std::string> got;
  for (size_t at = 0; at < capture.size();) {
    const size_t end = std::min(capture.find('\n', at), capture.size());
    got.push_back(capture.substr(at, end - at));
    at = end + 1;
  }
  for (size_t row = 0; row < want.size(); ++row) {
    const std::string line = row < got.size() ? got[row] : "";
    if (line != want[row])
      return "row " + std::to_string(row + 1) + ": \"" + line + "\", expected \"" + want[row] +
             "\"";
  }
  return "";
}

// The demo's menu and VELTIS's notice in tmux with the TERM that users give
// it (xterm-256color, a line of most published configurations) and its own
// (tmux-256color), and with TMUX unset inside, where nothing says that tmux
// is the terminal: tmux's record of the pane and the outer terminal's
// screen both hold the same cells as an 80 x 25 terminal of its own. tmux
// repeats no character outside ASCII, so a box or shadow sent with REP
// would lose its lines.
TEST_F(InMultiplexer, DemoAndNoticeInTmuxCellForCell) {
  const struct {
    const char* name;
    std::vector<std::string> argv;
    std::string until;
  } programs[] = {
      {"the demo's menu", {kQuoral, SOURCE_DIR "/examples/QUORAL.INI"}, "Enter Choice:"},
      {"VELTIS", {kVeltis}, "Press Enter"},
  };
  const std::vector<std::vector<std::string>> inner_envs = {
      {"TERM=xterm-256color"}, {"TERM=tmux-256color"}, {"TERM=xterm-256color", "TMUX"}};
  for (const auto& program : programs) {
    SCOPED_TRACE(program.name);
    PtyTerminal alone({.argv = program.argv, .cwd = dir_.string()});
    ASSERT_TRUE(alone.wait_for_text(program.until)) << alone.dump();
    alone.wait_quiet(Ms(200));
    const Picture ref = picture_of(alone);
    for (const std::vector<std::string>& inner_env : inner_envs) {
      SCOPED_TRACE(inner_env.back());
      Multiplexer mux(Multiplexer::kTmux);
      PtyTerminal term(mux.launch(program.argv, {.cwd = dir_.string()}, inner_env));
      ASSERT_TRUE(term.wait_for_text(program.until)) << term.dump();
      EXPECT_TRUE(term.wait_for([&] { return visible_mismatch(term, ref).empty(); }))
          << visible_mismatch(term, ref) << term.dump();
      EXPECT_EQ(capture_mismatch(mux.capture(), ref), "") << mux.capture();
    }
  }
}

// The single line that the VT100's set draws for a double one.
char32_t drawn_single(char32_t ch) {
  switch (ch) {
    case U'═':
      return U'─';
    case U'║':
      return U'│';
    case U'╔':
      return U'┌';
    case U'╗':
      return U'┐';
    case U'╚':
      return U'└';
    case U'╝':
      return U'┘';
    default:
      return ch;
  }
}

// LC_ALL=C inside tmux and GNU screen, with their own TERM: the lines go
// through the alternate set by SO and SI after its enable string; each
// shows the demo's menu as in UTF-8, but for double lines drawn single and
// the shadow's blocks as blanks in the blocks' colour (the set's own block
// is a bar in tmux and a digit in screen).
TEST_F(InMultiplexer, AsciiLocaleThroughTheAlternateSet) {
  const Picture utf8 = reference(SOURCE_DIR "/examples/QUORAL.INI", "Enter Choice:");
  Picture want = utf8;
  for (SeenCell& cell : want.cells) {
    cell.glyph = drawn_single(cell.glyph);
    if (cell.glyph == U'█') {
      cell.glyph = U' ';
      cell.bg = cell.fg, cell.bg_default = cell.fg_default;
    }
  }
  const struct {
    const char* name;
    Multiplexer::Kind kind;
    std::vector<std::string> inner_env;
  } cases[] = {
      {"tmux", Multiplexer::kTmux, {"TERM=tmux-256color", "LC_ALL=C"}},
      {"screen", Multiplexer::kScreen, {"TERM=screen", "LC_ALL=C"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Multiplexer mux(c.kind);
    PtyTerminal term(mux.launch({kQuoral, SOURCE_DIR "/examples/QUORAL.INI"},
                                {.cwd = dir_.string()}, c.inner_env));
    ASSERT_TRUE(term.wait_for_text("Enter Choice:")) << term.dump();
    EXPECT_TRUE(term.wait_for([&] { return visible_mismatch(term, want).empty(); }))
        << visible_mismatch(term, want) << term.dump();
  }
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

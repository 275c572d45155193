// The programs on terminals smaller and larger than 80 x 25. A smaller one
// shows the window of the model that holds the cursor; a larger one keeps
// the programs' colours inside the 80 x 25 area. Each run is compared, cell
// by cell over the whole terminal, with the same run on an 80 x 25 one.

#include <algorithm>
#include <string>
#include <vector>

#include "harness/pty_terminal.h"
#include "program_run.h"
#include "terminal_picture.h"

namespace e2e {
namespace {

const Size kSmallSizes[] = {{24, 80}, {23, 80}, {20, 60}, {1, 1}};

// The shell's earlier output: numbered lines from first to last, each
// ended by CR LF.
std::string shell_lines(int first, int last) {
  std::string out;
  for (int i = first; i <= last; ++i) out += "shell line " + std::to_string(i) + "\r\n";
  return out;
}

class TerminalSizes : public ProgramFiles {
 protected:
  // A 19-item menu: its prompt stands on row 25.
  std::string big_menu() {
    std::string labels = "A";
    for (int i = 1; i < 19; ++i) labels += ",A";
    std::vector<std::string> lines = {".COLOR 15,1", ".CLS",
                                      ".MENU BORDER SHADOW (*abcdefghijklmnopqrs:" + labels + "*)"};
    for (char key = 'a'; key <= 's'; ++key) lines.push_back(std::string(1, key) + "  item " + key);
    lines.push_back(".END of the menu");
    lines.push_back(".LABEL:A");
    lines.push_back("chosen");
    lines.push_back(".PAUSE");
    return write_file("menu.ini", lines);
  }
  std::string write_file(const std::string& name, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return write_bytes(name, bytes);
  }
  // The reference: the run on an 80 x 25 terminal, once it shows `until`.
  Picture reference(const std::string& file, const std::string& until,
                    const std::string& prefill = "") {
    PtyTerminal term(quoral(file, {.prefill = prefill}));
    EXPECT_TRUE(term.wait_for_text(until)) << term.dump();
    term.wait_quiet(Ms(200));
    return picture_of(term);
  }
};

// The window holds the cursor: moved down as far as the cursor went and
// right as far as it needs, never further.
int window_top(const Picture& ref, Size size) {
  return std::max(1, ref.cursor.row - std::min(size.rows, 25) + 1);
}
int window_left(const Picture& ref, Size size) {
  return std::max(1, ref.cursor.col - std::min(size.cols, 80) + 1);
}

// The menu's prompt and cursor on row 25 are in view at every size, the
// window is exactly that part of the screen, and a key chooses.
TEST_F(TerminalSizes, SmallerTerminalShowsTheWindowThatHoldsTheCursor) {
  const std::string file = big_menu();
  const Picture ref = reference(file, "Enter Choice:");
  ASSERT_EQ(ref.cursor.row, 25);
  for (Size size : kSmallSizes) {
    SCOPED_TRACE(name_of(size));
    PtyTerminal term(quoral(file, {.rows = size.rows, .cols = size.cols}));
    ASSERT_TRUE(term.wait_for([&] {
      return window_mismatch(term, ref, window_top(ref, size), window_left(ref, size)).empty();
    })) << window_mismatch(term, ref, window_top(ref, size), window_left(ref, size))
        << term.dump();
    EXPECT_TRUE(term.cursor_visible());
    ASSERT_TRUE(term.type("a"));  // "chosen", then a pause that the next key ends
    term.wait_quiet(Ms(200));
    ASSERT_TRUE(term.type("x"));
    const auto end = term.wait_exit();
    ASSERT_TRUE(end) << term.dump();
    EXPECT_EQ(*end, (ExitStatus{0, 0}));
    EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_at_exit()), "");
  }
}

// Text at the bottom right by .LOCATE, then a pause behind it; and text that
// scrolled before a pause, below what the shell left: the pause's prompt and
// the cursor are in view, and the shell's lines moved up with the model.
TEST_F(TerminalSizes, BottomRowTextAndScrolledTextBeforeAPause) {
  const std::string located = write_file(
      "located.ini", {".COLOR 14,1", ".CLS", ".LOCATE 25,60 (*Bottom row*)", ".PAUSE (*go*)"});
  const std::string scrolled =
      write_file("scrolled.ini", {"first", "second", "third", "fourth", ".PAUSE"});
  for (Size size : kSmallSizes) {
    SCOPED_TRACE(name_of(size));
    {
      const Picture ref = reference(located, "go");
      PtyTerminal term(quoral(located, {.rows = size.rows, .cols = size.cols}));
      EXPECT_TRUE(term.wait_for([&] {
        return window_mismatch(term, ref, window_top(ref, size), window_left(ref, size)).empty();
      })) << window_mismatch(term, ref, window_top(ref, size), window_left(ref, size))
          << term.dump();
    }
    {
      // The shell's 40 lines fill the terminal and leave the cursor on its
      // last row; the reference shows the same lines above the same row.
      const std::string prefill = shell_lines(1, 40);
      const Picture ref = reference(scrolled, "Press Enter", shell_lines(40 - size.rows + 2, 40));
      PtyTerminal term(
          quoral(scrolled, {.rows = size.rows, .cols = size.cols, .prefill = prefill}));
      EXPECT_TRUE(term.wait_for([&] {
        return window_mismatch(term, ref, window_top(ref, size), window_left(ref, size)).empty();
      })) << window_mismatch(term, ref, window_top(ref, size), window_left(ref, size))
          << term.dump();
    }
  }
}

// The window follows resizes down to one cell and back: at each size the
// terminal shows the window that holds the cursor, and at 80 x 25 all of
// the screen again.
TEST_F(TerminalSizes, WindowFollowsResizes) {
  const std::string file = big_menu();
  const Picture ref = reference(file, "Enter Choice:");
  PtyTerminal term(quoral(file));
  ASSERT_TRUE(term.wait_for_text("Enter Choice:")) << term.dump();
  for (Size size : {Size{24, 80}, Size{20, 60}, Size{1, 1}, Size{23, 80}, Size{25, 80}}) {
    SCOPED_TRACE(name_of(size));
    term.resize(size.rows, size.cols);
    EXPECT_TRUE(term.wait_for([&] {
      return window_mismatch(term, ref, window_top(ref, size), window_left(ref, size)).empty();
    })) << window_mismatch(term, ref, window_top(ref, size), window_left(ref, size))
        << term.dump();
  }
  ASSERT_TRUE(term.type("a"));
  ASSERT_TRUE(term.wait_for_text("chosen")) << term.dump();
}

// A larger terminal full of the shell's text: the screen clear erases what
// lies outside the 80 x 25 area in the terminal's default colours, and
// nothing there ever takes the programs' colours, a scroll under back-colour
// erase included.
TEST_F(TerminalSizes, LargerTerminalKeepsTheColoursInside) {
  std::string full;
  for (int row = 1; row <= 43; ++row) full += std::string(132, 'x') + (row < 43 ? "\r\n" : "");
  full += "\x1b[43;1H";
  const std::string menu = big_menu();
  std::vector<std::string> text = {".COLOR 15,1", ".CLS"};
  for (int i = 1; i <= 30; ++i) text.push_back("scrolling line " + std::to_string(i));
  text.push_back(".PAUSE");
  const std::string scrolling = write_file("scrolling.ini", text);
  struct Case {
    std::string file, until;
  } cases[] = {{menu, "Enter Choice:"}, {scrolling, "Press Enter"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.until);
    const Picture ref = reference(c.file, c.until);
    PtyTerminal term(quoral(c.file, {.rows = 43, .cols = 132, .prefill = full}));
    EXPECT_TRUE(term.wait_for([&] { return whole_mismatch(term, ref).empty(); }))
        << whole_mismatch(term, ref) << term.dump();
  }
}

}  // namespace
}  // namespace e2e

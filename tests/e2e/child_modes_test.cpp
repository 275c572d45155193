// What a child program leaves set on the terminal, put right when the
// program takes the terminal again: the modes that change the picture (the
// next menu is drawn as on a fresh terminal) and those that change the input
// (no mouse reports, no paste brackets, normal cursor keys and keypad).

#include <string>

#include "harness/pty_terminal.h"
#include "program_run.h"
#include "terminal_picture.h"

namespace e2e {
namespace {

class ChildModes : public ProgramFiles {
 protected:
  // A child that writes `left`, then a menu.
  std::string file_with_child(const std::string& name, const std::string& left) {
    return write_lines(name, {".SHELL (*printf '" + left + "'*)", ".COLOR 15,1", ".CLS",
                              ".MENU BORDER SHADOW CENTER ENDLEVEL (*abc:*)", " a  First",
                              " b  Second", " c  Third", ".END"});
  }
};

// Each leftover alone, then all at once: the menu after it is the menu
// after a child that leaves nothing.
TEST_F(ChildModes, TheNextScreenIsDrawnAsOnAFreshTerminal) {
  const struct {
    const char* name;
    const char* left;
  } leftovers[] = {
      {"origin mode in a scroll region", "\\033[10;20r\\033[?6h"},
      {"auto-wrap off", "\\033[?7l"},
      {"insert mode", "\\033[4h"},
      {"line-drawing character set", "\\033(0"},
      {"shifted out to G1", "\\033)0\\016"},
      {"all of them", "\\033[10;20r\\033[?6h\\033[?7l\\033[4h\\033)0\\016\\033(0"},
  };
  Picture ref;
  {
    PtyTerminal term(quoral(file_with_child("plain.ini", ""), {.env = {"COMSPEC=/bin/sh"}}));
    ASSERT_TRUE(term.wait_for_text("Enter Choice:")) << term.dump();
    term.wait_quiet(Ms(200));
    ref = picture_of(term);
  }
  for (const auto& l : leftovers) {
    SCOPED_TRACE(l.name);
    PtyTerminal term(quoral(file_with_child("left.ini", l.left), {.env = {"COMSPEC=/bin/sh"}}));
    EXPECT_TRUE(term.wait_for([&] { return whole_mismatch(term, ref).empty(); }))
        << whole_mismatch(term, ref) << term.dump();
    ASSERT_TRUE(term.type("b"));
    const auto end = term.wait_exit();
    ASSERT_TRUE(end) << term.dump();
    EXPECT_EQ(*end, (ExitStatus{2, 0}));
  }
  // All of them at once, at each size: the window, or the larger
  // terminal's screen, as after a child that leaves nothing.
  for (const Size size : kSizes) {
    SCOPED_TRACE(name_of(size));
    PtyTerminal term(quoral(file_with_child("left.ini", std::end(leftovers)[-1].left),
                            {.env = {"COMSPEC=/bin/sh"}, .rows = size.rows, .cols = size.cols}));
    EXPECT_TRUE(term.wait_for([&] { return picture_mismatch(term, ref).empty(); }))
        << picture_mismatch(term, ref) << term.dump();
    ASSERT_TRUE(term.type("b"));
    ASSERT_TRUE(term.wait_exit()) << term.dump();
    EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_at_exit()), "");
  }
}

// Mouse reporting in every form, focus events, bracketed paste, application
// cursor keys and keypad: all off again once the program has the terminal.
TEST_F(ChildModes, TheInputModesAreResetAfterTheChild) {
  const std::string file = file_with_child(
      "input.ini",
      "\\033[?9h\\033[?1000h\\033[?1002h\\033[?1003h\\033[?1005h\\033[?1006h\\033[?1015h"
      "\\033[?1004h\\033[?2004h\\033[?1h\\033=");
  PtyTerminal term(quoral(file, {.env = {"COMSPEC=/bin/sh"}}));
  ASSERT_TRUE(term.wait_for_text("Enter Choice:")) << term.dump();
  term.wait_quiet(Ms(200));
  for (int mode : {9, 1000, 1002, 1003, 1005, 1006, 1015, 1004, 2004, 1, 66})
    EXPECT_NE(term.dec_mode(mode), true) << "mode " << mode;
  // Without reports in the input, the key typed is the choice.
  ASSERT_TRUE(term.type("b"));
  const auto end = term.wait_exit();
  ASSERT_TRUE(end) << term.dump();
  EXPECT_EQ(*end, (ExitStatus{2, 0}));
}

}  // namespace
}  // namespace e2e

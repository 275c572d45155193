// The programs on terminals that are not UTF-8 colour xterms: a locale in
// ASCII, a terminal without colours, one that cannot place the cursor.
// Each run is compared with the same run on the harness's usual terminal.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "harness/pty_terminal.h"
#include "program_run.h"
#include "support/program_output.h"
#include "terminal_picture.h"

namespace e2e {
namespace {

const std::string kDemo = SOURCE_DIR "/examples/QUORAL.INI";

bool all_ascii(const std::string& bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The single line of the VT100's set that draws a double or mixed one.
char32_t drawn_single(char32_t ch) {
  struct Pair {
    char32_t from, to;
  };
  static constexpr Pair kPairs[] = {
      {U'═', U'─'}, {U'║', U'│'}, {U'╔', U'┌'}, {U'╒', U'┌'}, {U'╓', U'┌'}, {U'╗', U'┐'},
      {U'╕', U'┐'}, {U'╖', U'┐'}, {U'╚', U'└'}, {U'╘', U'└'}, {U'╙', U'└'}, {U'╝', U'┘'},
      {U'╛', U'┘'}, {U'╜', U'┘'}, {U'╠', U'├'}, {U'╞', U'├'}, {U'╟', U'├'}, {U'╣', U'┤'},
      {U'╡', U'┤'}, {U'╢', U'┤'}, {U'╦', U'┬'}, {U'╤', U'┬'}, {U'╥', U'┬'}, {U'╩', U'┴'},
      {U'╧', U'┴'}, {U'╨', U'┴'}, {U'╬', U'┼'}, {U'╪', U'┼'}, {U'╫', U'┼'}};
  for (const Pair& p : kPairs)
    if (p.from == ch) return p.to;
  return ch;
}

// What a terminal with xterm's alternate set shows of the reference: the
// same, but double lines single and a full block a blank in its colour.
Picture through_alternate_set(Picture picture) {
  for (SeenCell& cell : picture.cells) {
    cell.glyph = drawn_single(cell.glyph);
    if (cell.glyph == U'█') {
      cell.glyph = U' ';
      cell.bg = cell.fg, cell.bg_default = cell.fg_default;
    }
  }
  return picture;
}

class TerminalKinds : public ProgramFiles {
 protected:
  Picture reference(const Launch& launch, const std::string& until) {
    PtyTerminal term(launch);
    EXPECT_TRUE(term.wait_for_text(until)) << term.dump();
    term.wait_quiet(Ms(200));
    return picture_of(term);
  }
};

// LC_ALL=C on an xterm: nothing above ASCII on the wire, the boxes through
// the alternate set, the screen as in UTF-8 but for double lines and blocks;
// VELTIS, started by the menu, the same.
TEST_F(TerminalKinds, AsciiLocaleDrawsTheLinesThroughTheAlternateSet) {
  const Picture menu = reference(quoral(kDemo), "Enter Choice:");
  PtyTerminal term(
      quoral(kDemo, {.env = {"LC_ALL=C", "PATH=" BIN_DIR ":/usr/bin:/bin", "COMSPEC=/bin/sh"}}));
  ASSERT_TRUE(term.wait_for_text("Enter Choice:")) << term.dump();
  const Picture want = through_alternate_set(menu);
  EXPECT_TRUE(term.wait_for([&] { return visible_mismatch(term, want).empty(); }))
      << visible_mismatch(term, want) << term.dump();
  EXPECT_TRUE(all_ascii(term.output()));
  EXPECT_NE(term.output().find("\x1b(0"), std::string::npos) << "the set switched on";

  const Picture notice = reference({.argv = {kVeltis}}, "Press Enter");
  const size_t mark = term.mark();
  ASSERT_TRUE(term.type("1"));
  ASSERT_TRUE(term.wait_for_text("Press Enter")) << term.dump();
  const Picture notice_want = through_alternate_set(notice);
  EXPECT_TRUE(term.wait_for([&] { return visible_mismatch(term, notice_want).empty(); }))
      << visible_mismatch(term, notice_want) << term.dump();
  EXPECT_TRUE(all_ascii(term.output_since(mark)));
}

// QUORAL_GLYPHS=ascii: look-alikes only, no alternate set; utf-8 in an
// ASCII locale: UTF-8 as in a UTF-8 one.
TEST_F(TerminalKinds, GlyphsVariableOverridesTheLocale) {
  PtyTerminal ascii(quoral(kDemo, {.env = {"LC_ALL=C", "QUORAL_GLYPHS=ascii"}}));
  ASSERT_TRUE(ascii.wait_for_text("Enter Choice:")) << ascii.dump();
  ascii.wait_quiet(Ms(200));
  EXPECT_TRUE(all_ascii(ascii.output()));
  EXPECT_EQ(ascii.output().find("\x1b(0"), std::string::npos);
  EXPECT_NE(ascii.row_text(9).find("+-----"), std::string::npos) << ascii.dump();
  EXPECT_NE(ascii.row_text(10).find("| 1  Show a notice"), std::string::npos) << ascii.dump();

  const Picture menu = reference(quoral(kDemo), "Enter Choice:");
  PtyTerminal utf8(quoral(kDemo, {.env = {"LC_ALL=C", "QUORAL_GLYPHS=utf-8"}}));
  ASSERT_TRUE(utf8.wait_for_text("Enter Choice:")) << utf8.dump();
  EXPECT_TRUE(utf8.wait_for([&] { return visible_mismatch(utf8, menu).empty(); }))
      << visible_mismatch(utf8, menu) << utf8.dump();

  PtyTerminal bad(
      quoral(kDemo, {.env = {"QUORAL_GLYPHS=latin1"}, .stderr_path = (dir_ / "err").string()}));
  ASSERT_TRUE(bad.wait_for_text("Enter Choice:")) << bad.dump();
  EXPECT_NE(read("err").find("QUORAL_GLYPHS=\"latin1\" names no choice"), std::string::npos)
      << read("err");
}

// Whether bytes hold an SGR with a colour parameter (30-49, 90-107).
bool sends_colour(const std::string& bytes) {
  static const std::regex sgr("\x1b\\[([0-9;]*)m");
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), sgr);
       it != std::sregex_iterator(); ++it) {
    std::string params = (*it)[1];
    for (size_t at = 0; at <= params.size();) {
      const size_t end = std::min(params.find(';', at), params.size());
      const int n = end > at ? std::stoi(params.substr(at, end - at)) : 0;
      if ((n >= 30 && n <= 49) || (n >= 90 && n <= 107)) return true;
      at = end + 1;
    }
  }
  return false;
}

// TERM=vt220 and xterm-mono, whose entries give no colours: no colour SGR,
// and the screen as NO_COLOR shows it.
TEST_F(TerminalKinds, TerminalWithoutColoursLooksAsNoColor) {
  const Picture mono = reference(quoral(kDemo, {.env = {"NO_COLOR=1"}}), "Enter Choice:");
  for (const char* term_name : {"TERM=vt220", "TERM=xterm-mono"}) {
    SCOPED_TRACE(term_name);
    PtyTerminal term(quoral(kDemo, {.env = {term_name}}));
    ASSERT_TRUE(term.wait_for_text("Enter Choice:")) << term.dump();
    EXPECT_TRUE(term.wait_for([&] { return visible_mismatch(term, mono).empty(); }))
        << visible_mismatch(term, mono) << term.dump();
    EXPECT_FALSE(sends_colour(term.output())) << term.output();
    ASSERT_TRUE(term.type("q"));
    EXPECT_TRUE(term.wait_exit()) << term.dump();
  }
}

// QUORAL in a session of its own, no terminal at all: standard input from a
// file of these bytes, the other streams to files.
test_support::ProgramOutput run_headless(const std::filesystem::path& dir,
                                         const std::string& file, const std::string& input) {
  const std::filesystem::path in = dir / "h-in";
  std::ofstream(in, std::ios::binary) << input;
  test_support::ProgramRun run;
  run.program = kQuoral;
  run.args = {file};
  run.input = in.string();
  run.env = std::vector<std::string>{"PATH=/usr/bin:/bin"};
  return test_support::run_program(run);
}

// TERM=dumb cannot place the cursor: one line on standard error, no control
// sequence on the terminal, and the run's output and exit code those of a
// run without a terminal.
TEST_F(TerminalKinds, TerminalWithoutCursorAddressingRunsHeadless) {
  const std::string file =
      write_lines("level.ini", {".COLOR 15,1", ".CLS", "Text for a dumb terminal",
                                ".MENU BORDER SHADOW ENDLEVEL (*ABC:ONE,TWO,THREE*)", " A  One",
                                " B  Two", " C  Three", ".END"});
  const test_support::ProgramOutput headless = run_headless(dir_, file, "B");
  ASSERT_TRUE(WIFEXITED(headless.status));
  EXPECT_EQ(WEXITSTATUS(headless.status), 2);
  EXPECT_EQ(headless.errors, "");

  PtyTerminal term(quoral(file, {.env = {"TERM=dumb"}, .stderr_path = (dir_ / "err").string()}));
  ASSERT_TRUE(term.wait_for_text("Text for a dumb terminal")) << term.dump();
  term.wait_quiet(Ms(200));
  ASSERT_TRUE(term.type("B"));
  const auto end = term.wait_exit();
  ASSERT_TRUE(end) << term.dump();
  EXPECT_EQ(*end, (ExitStatus{2, 0}));
  // The terminal's line discipline turns each LF into CR LF on the way out.
  std::string through_tty;
  for (char c : headless.output) through_tty += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(term.output(), through_tty);
  EXPECT_EQ(term.output().find('\x1b'), std::string::npos) << term.output();
  const std::string err = read("err");
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("QUORAL: the terminal (TERM=dumb) cannot place the cursor"), std::string::npos)
      << err;
  EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_at_exit()), "");
}

// A menu of 19 items, whose prompt stands on row 25.
std::string write_big_menu(
    const std::function<std::string(std::initializer_list<std::string_view>)>& write) {
  return write({".COLOR 15,1",
                ".CLS",
                ".MENU BORDER SHADOW (*abcdefghijklmnopqrs:A,A,A,A,A,A,A,A,A,A,A,A,A,A,A,A,A,A,A*)",
                "a  item a",
                "b  item b",
                "c  item c",
                "d  item d",
                "e  item e",
                "f  item f",
                "g  item g",
                "h  item h",
                "i  item i",
                "j  item j",
                "k  item k",
                "l  item l",
                "m  item m",
                "n  item n",
                "o  item o",
                "p  item p",
                "q  item q",
                "r  item r",
                "s  item s",
                ".END of the menu",
                ".LABEL:A",
                "chosen",
                ".PAUSE"});
}

// A serial line, whose size the kernel gives as 0 x 0: the terminal is
// asked, so that an 80 x 24 one shows the prompt of row 25 on its last row
// and an 80 x 25 one the whole screen; one that never answers is taken as
// 80 x 24; a resize signal, once the kernel knows a size, wins.
TEST_F(TerminalKinds, ZeroWindowSizeIsAskedOfTheTerminal) {
  const std::string file = write_big_menu(
      [&](std::initializer_list<std::string_view> lines) { return write_lines("big.ini", lines); });
  const Picture ref = reference(quoral(file), "Enter Choice:");
  ASSERT_EQ(ref.cursor.row, 25);
  {
    PtyTerminal term(quoral(file, {.rows = 24, .size_unknown = true}));
    EXPECT_TRUE(term.wait_for([&] { return window_mismatch(term, ref, 2, 1).empty(); }))
        << window_mismatch(term, ref, 2, 1) << term.dump();
    term.resize(25, 80);
    EXPECT_TRUE(term.wait_for([&] { return inside_mismatch(term, ref).empty(); }))
        << inside_mismatch(term, ref) << term.dump();
  }
  {
    PtyTerminal term(quoral(file, {.size_unknown = true}));
    EXPECT_TRUE(term.wait_for([&] { return inside_mismatch(term, ref).empty(); }))
        << inside_mismatch(term, ref) << term.dump();
    ASSERT_TRUE(term.type("a"));
    ASSERT_TRUE(term.wait_for_text(25, "Press Enter")) << term.dump();
    EXPECT_NE(term.row_text(24).find("chosen"), std::string::npos) << term.dump();
  }
  {
    PtyTerminal term(quoral(file, {.rows = 24, .size_unknown = true}));
    term.set_answering(false);
    EXPECT_TRUE(term.wait_for([&] { return window_mismatch(term, ref, 2, 1).empty(); }))
        << window_mismatch(term, ref, 2, 1) << term.dump();
  }
}

}  // namespace
}  // namespace e2e

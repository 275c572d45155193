// QUORAL-SNAP's screen against QUORAL's own in a pseudo-terminal, read
// through libvterm: the text format's glyphs and the ANSI format's colours
// must agree with the terminal cell for cell.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness/emulator.h"
#include "harness/pty_terminal.h"
#include "snap_program.h"

namespace snap_test {
namespace {

// The code points of a line of UTF-8.
std::u32string code_points(std::string_view utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<uint8_t>(utf8[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t ch = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length && i + k < utf8.size(); ++k)
      ch = (ch << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
    out.push_back(ch);
    i += length;
  }
  return out;
}

std::vector<std::u32string> text_rows(const std::string& text) {
  std::vector<std::u32string> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) rows.push_back(code_points(line));
  return rows;
}

// The ANSI format shown on a terminal of its own: each line feed a new line.
void show(e2e::Emulator& emulator, const std::string& ansi) {
  for (char c : ansi) {
    if (c == '\n') emulator.feed("\r");
    emulator.feed(std::string_view(&c, 1));
  }
}

// The first cell where the snapshot and the terminal differ, or "".
std::string first_difference(const e2e::PtyTerminal& term,
                             const std::vector<std::u32string>& glyphs,
                             const e2e::Emulator& colours) {
  if (glyphs.size() != 25) return "the text has " + std::to_string(glyphs.size()) + " lines";
  for (int row = 1; row <= 25; ++row) {
    if (glyphs[row - 1].size() != 80) return "text row " + std::to_string(row) + " is not 80 wide";
    for (int col = 1; col <= 80; ++col) {
      const e2e::Cell want = term.cell(row, col), got = colours.cell(row, col);
      std::ostringstream at;
      at << "(" << row << "," << col << ")";
      if (glyphs[row - 1][col - 1] != want.glyph) return at.str() + ": glyph";
      if (got.glyph != want.glyph) return at.str() + ": glyph in the ANSI format";
      if (got.fg.index != want.fg.index || got.bg.index != want.bg.index)
        return at.str() + ": colours " + std::to_string(got.fg.index) + " on " +
               std::to_string(got.bg.index) + ", the terminal shows " +
               std::to_string(want.fg.index) + " on " + std::to_string(want.bg.index);
      if (got.blink != want.blink) return at.str() + ": blink";
    }
  }
  return "";
}

class Agreement : public ::testing::Test {
 protected:
  std::filesystem::path write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = dir_.path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  test_support::ScratchDirectory dir_{"quoral-snap-agreement"};
};

// A menu with every option (RIGHT wins over CENTER), in a blinking colour
// (a background of 8 or more sets the blink bit) over a cyan screen.
constexpr std::string_view kEveryOption =
    ".COLOR 0,3\r\n"
    ".CLS\r\n"
    ".LOCATE 2,5 (*Every option*)\r\n"
    ".COLOR 15,12\r\n"
    ".MENU BORDER SHADOW CENTER RIGHT ENDLEVEL (*ABC:*)\r\n"
    " A  First\r\n"
    " B  Second\r\n"
    " C  Third\r\n"
    ".END\r\n";

// The typical run of the benchmarks: a cleared screen, a line of text, a
// framed, shadowed, centred menu.
constexpr std::string_view kTypical =
    ".CLS\r\nWelcome\r\n.MENU BORDER SHADOW CENTER (*12:SHOW,QUIT*)\r\n"
    "1  Show the notice\r\n2  Quit\r\n.END\r\n.LABEL:SHOW\r\n.GOBACK\r\n.LABEL:QUIT\r\n.END\r\n";

TEST_F(Agreement, TextAndColoursAreTheTerminalsCellForCell) {
  const std::string typical = write("TYPICAL.INI", std::string(kTypical)).string();
  const std::string every_option = write("OPTIONS.INI", std::string(kEveryOption)).string();
  const std::string demo = (kExamples / "QUORAL.INI").string();
  const std::string quoral = BIN_DIR "/QUORAL", veltis = BIN_DIR "/VELTIS";
  const struct {
    std::vector<std::string> program;  // in the terminal
    std::vector<std::string> snap;     // QUORAL-SNAP's arguments after the keys
    std::string ready;                 // on the terminal's screen once it waits
    std::string keys;                  // typed in the terminal, and given to --keys
  } kRuns[] = {
      {{quoral, typical}, {typical}, "Enter Choice:", ""},
      {{quoral, demo}, {demo}, "Enter Choice:", ""},   // the demo's first screen
      {{quoral, demo}, {demo}, "Enter Choice:", "2"},  // its colour menu
      {{quoral, every_option}, {every_option}, "Enter Choice:", ""},
      {{veltis, "/0A", "notice"}, {"--veltis", "/0A", "notice"}, "Press Enter", "ok"},
  };
  for (const auto& r : kRuns) {
    SCOPED_TRACE(r.snap.back() + " keys \"" + r.keys + "\"");
    e2e::PtyTerminal term({.argv = r.program, .env = {"COMSPEC=/bin/sh"}, .cwd = dir_.path()});
    ASSERT_TRUE(term.started()) << term.error();
    ASSERT_TRUE(term.wait_for_text(r.ready)) << term.dump();
    if (!r.keys.empty()) {
      ASSERT_TRUE(term.type(r.keys));
      ASSERT_TRUE(term.wait_for_text(r.keys == "2" ? "Yellow on brown" : r.keys)) << term.dump();
    }
    ASSERT_TRUE(term.wait_quiet()) << term.dump();
    std::vector<std::string> text_args = {"--keys", r.keys},
                             ansi_args = {"--keys", r.keys, "--format", "ansi"};
    text_args.insert(text_args.end(), r.snap.begin(), r.snap.end());
    ansi_args.insert(ansi_args.end(), r.snap.begin(), r.snap.end());
    const SnapRun text = run_snap(text_args), ansi = run_snap(ansi_args);
    ASSERT_EQ(text.exit_code, 0) << text.errors;
    ASSERT_EQ(ansi.exit_code, 0) << ansi.errors;
    e2e::Emulator colours(26, 80);  // a row to spare for the last line feed
    show(colours, ansi.output);
    EXPECT_EQ(first_difference(term, text_rows(text.output), colours), "")
        << term.dump() << text.output;
  }
}

}  // namespace
}  // namespace snap_test

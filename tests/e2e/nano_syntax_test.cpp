// nano with the project's syntax file alone: a command file, told by its
// first line, shows each part in the colour its rule gives.

#include <unistd.h>

#include <string>

#include "harness/pty_terminal.h"
#include "program_run.h"

namespace e2e {
namespace {

class NanoSyntax : public ProgramFiles {};

TEST_F(NanoSyntax, ColoursThePartsOfACommandFile) {
  if (access("/usr/bin/nano", X_OK) != 0 && access("/bin/nano", X_OK) != 0)
    GTEST_SKIP() << "nano is not installed";
  const std::string file = write_lines(
      "menu.txt", {".MENU BORDER (*12:ONE,TWO*)", ".FOO bar", ".REM a remark", "some text &"});
  PtyTerminal term({.argv = {"nano", "--rcfile=" SOURCE_DIR "/editors/nano/quoral.nanorc", file},
                    .env = {"HOME=" + dir_.string()}});
  ASSERT_TRUE(term.started()) << term.error();
  ASSERT_TRUE(term.wait_for_text("some text &")) << term.dump();
  ASSERT_TRUE(term.wait_quiet()) << term.dump();
  EXPECT_FALSE(term.screen().find_text("Error")) << term.dump();  // the file parses
  struct Part {
    std::string text;  // where it starts on the screen
    int offset;        // the cell after that start
    int colour;        // the foreground, 0 to 7 (-1: the default)
    bool bright;       // nano's bright form: the colour in bold, or its bright index
  };
  const Part parts[] = {{".MENU", 0, 6, true}, {"BORDER", 0, 5, true}, {"(*12:", 2, 3, false},
                        {"ONE,", 0, 2, false}, {".FOO", 0, 1, true},   {".REM", 0, 4, false},
                        {"&", 0, 7, true},     {"some", 0, -1, false}};
  for (const Part& part : parts) {
    const std::optional<Position> at = term.screen().find_text(part.text);
    ASSERT_TRUE(at) << part.text << "\n" << term.dump();
    const Cell cell = term.cell(at->row, at->col + part.offset);
    const bool as_bold = cell.fg.index == part.colour && cell.bold == part.bright;
    const bool as_index = part.bright && cell.fg.index == part.colour + 8;
    EXPECT_TRUE(as_bold || as_index)
        << part.text << ": colour " << cell.fg.index << ", bold " << cell.bold << "\n"
        << term.dump();
  }
  term.type("\x18");  // Ctrl+X: nano ends, the file unchanged
  EXPECT_TRUE(term.wait_exit()) << term.dump();
}

}  // namespace
}  // namespace e2e

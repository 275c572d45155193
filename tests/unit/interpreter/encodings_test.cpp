// Whole-program tests of how QUORAL reads text: LF line ends, UTF-8 command
// files converted to the code page, and the text that goes back to Linux in
// the file's own encoding.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/test_console.h"
#include "tests/unit/interpreter/command_file.h"

namespace quoral_test {
namespace {

// What a run leaves: the screen, the bytes on standard output, the command
// lines run and the keystrokes queued.
struct RunResult {
  std::vector<console::Cell> cells;
  std::string output;
  std::vector<std::string> commands;
  std::vector<std::string> queued;
  int code = 0;
};

struct RunSetUp {
  int page = 437;
  std::vector<console::KeyCode> keys{};
  bool output_to_screen = true;
};

RunResult run_file(const std::string& bytes, const RunSetUp& set_up = {}) {
  CommandFile file(bytes);
  console::TestConsole t(*code_pages::numbered(set_up.page));
  t.backend().keys.assign(set_up.keys.begin(), set_up.keys.end());
  t.backend().output_to_screen = set_up.output_to_screen;
  RunResult r;
  r.code = run_quoral(t, file).code;
  for (int i = 0; i < console::kCells; ++i) r.cells.push_back(t.screen().cell_at(i));
  r.output = t.output();
  r.commands = t.backend().commands;
  r.queued = t.backend().queued;
  return r;
}

// The row's characters as bytes.
std::string row_of(const RunResult& r, int row, int from, size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i)
    out.push_back(static_cast<char>(
        r.cells[static_cast<size_t>((row - 1) * console::kCols + from - 1) + i].ch));
  return out;
}

const std::vector<std::string> kMenuScript = {
    ".CLS",
    ".COLOR 14,2",
    ".LOCATE 3,5",
    "placed text",
    ".MENU BORDER SHADOW (*ab:FIRST,SECOND*)",
    "  First choice",
    "  Second choice",
    ".END",
    ".LABEL:FIRST",
    "first was chosen",
    ".GOTO:NOWHERE",
    ".LABEL:SECOND",
    "second was chosen",
    ".GOTO:NOWHERE",
};

TEST(LineEnds, AnLfFileAndItsCrLfTwinRunAlike) {
  const std::vector<std::string> long_line = {"text " + std::string(150, 'x'), "after"};
  for (const std::vector<std::string>& script : {kMenuScript, long_line}) {
    for (bool to_screen : {true, false}) {
      const RunSetUp set_up{.keys = {'b'}, .output_to_screen = to_screen};
      const RunResult by_lf = run_file(lf(script), set_up);
      const RunResult by_crlf = run_file(crlf(script), set_up);
      EXPECT_TRUE(by_lf.cells == by_crlf.cells) << script[0];
      EXPECT_EQ(by_lf.output, by_crlf.output);
      EXPECT_EQ(by_lf.code, by_crlf.code);
    }
  }
  EXPECT_NE(run_file(lf(kMenuScript), {.keys = {'b'}}).output.find("second was chosen"),
            std::string::npos);
}

TEST(Utf8Files, AMenuKeyOutsideAsciiIsChosenByItsCharacter) {
  // The key list "éü": the typed é arrives as its byte in the code page.
  const std::string script = lf({".MENU (*\xC3\xA9\xC3\xBC:E,U*)", "  caf\xC3\xA9",
                                 "  Gr\xC3\xBC\xC3\x9F"
                                 "e",
                                 ".END", ".LABEL:E", "e chosen", ".GOTO:NOWHERE", ".LABEL:U",
                                 "u chosen", ".GOTO:NOWHERE"});
  const RunResult e = run_file(script, {.keys = {0x82}, .output_to_screen = false});
  EXPECT_NE(e.output.find("e chosen"), std::string::npos) << e.output;
  const RunResult u = run_file(script, {.keys = {0x81}, .output_to_screen = false});
  EXPECT_NE(u.output.find("u chosen"), std::string::npos) << u.output;
  // The item lines hold the code page's letters, one cell each.
  const RunResult shown = run_file(script, {.keys = {0x82}});
  std::string screen;
  for (const console::Cell& c : shown.cells) screen.push_back(static_cast<char>(c.ch));
  EXPECT_NE(screen.find("caf\x82 "), std::string::npos);
  EXPECT_NE(screen.find("Gr\x81\xE1"
                        "e"),
            std::string::npos);
}

TEST(Utf8Files, ACyrillicFileInUtf8AndInCodePage866ShowAlike) {
  // "Привет, мир" and a menu item "Выход", in UTF-8 and in code page 866.
  const std::vector<std::string> utf8 = {
      ".LOCATE 2,3",
      "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80",
      ".MENU BORDER (*\xD0\x92:OUT*)",
      "\xD0\x92\xD1\x8B\xD1\x85\xD0\xBE\xD0\xB4",
      ".END",
      ".LABEL:OUT",
      ".GOTO:NOWHERE"};
  const std::vector<std::string> cp866 = {".LOCATE 2,3",
                                          "\x8F\xE0\xA8\xA2\xA5\xE2, \xAC\xA8\xE0",
                                          ".MENU BORDER (*\x82:OUT*)",
                                          "\x82\xEB\xE5\xAE\xA4",
                                          ".END",
                                          ".LABEL:OUT",
                                          ".GOTO:NOWHERE"};
  const RunSetUp set_up{.page = 866, .keys = {0x82}};
  const RunResult from_utf8 = run_file(crlf(utf8), set_up);
  const RunResult from_bytes = run_file(crlf(cp866), set_up);
  EXPECT_TRUE(from_utf8.cells == from_bytes.cells);
  EXPECT_EQ(row_of(from_bytes, 2, 3, 11), "\x8F\xE0\xA8\xA2\xA5\xE2, \xAC\xA8\xE0");
}

TEST(Utf8Files, LengthsCountCharacters) {
  // 100 letters é are 200 bytes in UTF-8 and one entry of the line table.
  std::string line;
  for (int i = 0; i < 100; ++i) line += "\xC3\xA9";
  const RunResult r = run_file(line + "\nnext\n", {.output_to_screen = false});
  EXPECT_EQ(r.output, "\r\n" + line + "\r\nnext\r\n");
}

TEST(Utf8Files, ByteOrderMarkAndFilesThatAreNot) {
  struct Case {
    const char* name;
    std::string file;
    std::string screen_row2;  // as the code page's bytes, after the empty entry 0's line
  };
  const Case cases[] = {
      {"a byte-order mark is dropped",
       "\xEF\xBB\xBF"
       "caf\xC3\xA9",
       "caf\x82"},
      {"a byte-order mark before ASCII alone",
       "\xEF\xBB\xBF"
       "plain",
       "plain"},
      {"nearly UTF-8 is taken byte for byte, whole", "\xC3\xA9\x82", "\xC3\xA9\x82"},
      {"code page bytes stay", "caf\x82", "caf\x82"},
      {"no byte for the euro sign in 437", "5 \xE2\x82\xAC", "5 ?"},
  };
  for (const Case& c : cases) {
    const RunResult r = run_file(c.file + "\n.GOTO:NOWHERE\n");
    EXPECT_EQ(row_of(r, 2, 1, c.screen_row2.size()), c.screen_row2) << c.name;
  }
}

TEST(Utf8Files, TextForLinuxLeavesInTheFilesEncoding) {
  const std::string utf8_script =
      lf({"Gr\xC3\xBC\xC3\x9F"
          "e",
          ".SHELL (*echo caf\xC3\xA9*)", ".LAUNCH (*cd M\xC3\xBCll*)"});
  const RunResult utf8 = run_file(utf8_script, {.output_to_screen = false});
  EXPECT_EQ(utf8.output,
            "\r\nGr\xC3\xBC\xC3\x9F"
            "e\r\n");
  EXPECT_EQ(utf8.commands, std::vector<std::string>{"echo caf\xC3\xA9"});
  EXPECT_EQ(utf8.queued, std::vector<std::string>{"cd M\xC3\xBCll\r"});
  // From a file in the code page, the bytes go out as they are.
  const std::string byte_script =
      crlf({"Gr\x81\xE1"
            "e",
            ".SHELL (*echo caf\x82*)", ".LAUNCH (*cd M\x81ll*)"});
  const RunResult bytes = run_file(byte_script, {.output_to_screen = false});
  EXPECT_EQ(bytes.output,
            "\r\nGr\x81\xE1"
            "e\r\n");
  EXPECT_EQ(bytes.commands, std::vector<std::string>{"echo caf\x82"});
  EXPECT_EQ(bytes.queued, std::vector<std::string>{"cd M\x81ll\r"});
}

// A character that the page lacks shows as "?" but leaves for Linux as
// written: a "?" is a wildcard to the shell. A "?" that the file holds stays
// one; a line joined by "&" keeps those of both its entries.
TEST(Utf8Files, CharactersThePageLacksLeaveAsWritten) {
  const std::string report = "\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82";  // Cyrillic
  const std::string dash = "\xE2\x80\x94", east = "\xE6\x9D\xB1";
  const std::string script = lf({
      "say " + report + " " + dash + "?",
      ".SHELL (*ls " + report + ".txt " + east + " a?b*)",
      ".LAUNCH (*echo \"h\xC3\xA9llo " + dash + " ok\";cd " + east + "*)",
  });
  struct Case {
    int page;
    std::string shown;  // row 2 of the screen, as the page's bytes
  };
  for (const Case& c : {Case{437, "say ????? ??"}, Case{866, "say \x8E\xE2\xE7\xF1\xE2 ??"}}) {
    SCOPED_TRACE(c.page);
    const RunResult on_screen = run_file(script, {.page = c.page});
    EXPECT_EQ(row_of(on_screen, 2, 1, c.shown.size()), c.shown);
    const RunResult r = run_file(script, {.page = c.page, .output_to_screen = false});
    EXPECT_EQ(r.output, "\r\nsay " + report + " " + dash + "?\r\n");
    EXPECT_EQ(r.commands, std::vector<std::string>{"ls " + report + ".txt " + east + " a?b"});
    EXPECT_EQ(r.queued,
              std::vector<std::string>{"echo \"h\xC3\xA9llo " + dash + " ok\"\rcd " + east + "\r"});
  }
  // Arguments of the commands that write, and a line joined from two
  // entries: the second's characters keep their places.
  const RunResult joined = run_file(lf({".LOCATE 1,1 (*" + east + "?*)", ".SHELL (*echo &",
                                        east + " " + dash + "*)", ".PAUSE (*" + dash + "*)"}),
                                    {.keys = {'x'}, .output_to_screen = false});
  EXPECT_EQ(joined.output, "\r\n" + east + "?" + dash);
  EXPECT_EQ(joined.commands, std::vector<std::string>{"echo " + east + " " + dash});
}

// A PC graphic whose byte in the page is a control (the note is 13, the CR;
// the inverse circle 10, the LF; the bullet 7, the bell; the circle 9, the
// tab; the arrow 26, the end of text) is text like any other character: it
// neither ends nor splits a line, shows its glyph where it stands, and
// leaves for Linux as written. In a file read at LF and in one at CR LF.
TEST(Utf8Files, PcGraphicsThatAreControlBytesStayText) {
  const std::string note = "\xE2\x99\xAA", inverse = "\xE2\x97\x99", bullet = "\xE2\x80\xA2",
                    circle = "\xE2\x97\x8B", arrow = "\xE2\x86\x92";
  const std::string line = "a " + note + " b " + inverse + " c " + bullet + circle + arrow + " d";
  const std::string shown = std::string("a \x0D b \x0A c \x07\x09\x1A d");
  const std::string command = "echo \"x " + arrow + " y " + bullet + " z\" > f";
  for (const bool crlf : {false, true}) {
    SCOPED_TRACE(crlf ? "CR LF" : "LF");
    const auto file = [&](const std::vector<std::string>& lines) {
      std::string text;
      for (const std::string& l : lines) text += l + (crlf ? "\r\n" : "\n");
      return text;
    };
    // A search that fails ends the run with the screen as it stands.
    const std::string script = file({line, ".SHELL (*" + command + "*)", "last", ".GOTO:NOWHERE"});
    const RunResult on_screen = run_file(script);
    EXPECT_EQ(row_of(on_screen, 2, 1, shown.size()), shown);
    EXPECT_EQ(row_of(on_screen, 3, 1, 4), "last");
    const RunResult r = run_file(script, {.output_to_screen = false});
    EXPECT_EQ(r.output, "\r\n" + line + "\r\nlast\r\n");
    EXPECT_EQ(r.commands, std::vector<std::string>{command});
  }
}

}  // namespace
}  // namespace quoral_test

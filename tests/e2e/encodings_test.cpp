// Text as Linux writes it, through a terminal: LF line ends, UTF-8 command
// files, QUORAL_CODEPAGE, characters typed in UTF-8 at a menu and in
// VELTIS, and UTF-8 output to a file.

#include <string>
#include <vector>

#include "harness/pty_terminal.h"
#include "program_run.h"

namespace e2e {
namespace {

// The fixture for files whose exact bytes matter. The tests give the line end and the encoding of
// each file themselves, so that two files can differ in just one of them.
class Encodings : public ProgramFiles {
 protected:
  // Puts `end` after every line, the last included: {"a", "b"} with "\r\n" becomes "a\r\nb\r\n".
  // The result is what write_bytes returns, and the tests hand it to quoral() as the file to run.
  std::string write_joined(const std::string& name, const std::vector<std::string>& lines,
                           std::string_view end) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + std::string(end);
    return write_bytes(name, bytes);
  }
};

// Every row of the screen as text, and the look of every cell.
struct ScreenShot {
  // Counted from 0, so screen row 2 is rows[1].
  std::vector<std::string> rows;
  // Row after row, 80 to a row: the cell at (row, col) is looks[(row - 1) * 80 + col - 1], so
  // (2,3) is looks[82].
  std::vector<Look> looks;
};

// Takes a fixed 25 by 80 area whatever the size of the terminal, so two shots have the same length
// and compare cell by cell.
ScreenShot shot_of(const PtyTerminal& term) {
  ScreenShot s;
  for (int row = 1; row <= 25; ++row) {
    s.rows.push_back(term.row_text(row));
    for (int col = 1; col <= 80; ++col) s.looks.push_back(look_of(term.cell(row, col)));
  }
  return s;
}

// Runs the file to its menu, chooses `typed` and waits for the end.
ScreenShot run_menu(const Launch& launch, std::string_view typed) {
  // The checks here are EXPECT and not ASSERT because ASSERT returns without a value, which a
  // function returning a ScreenShot cannot do. After a failed wait the run goes on and the shot
  // holds whatever is on the screen.
  PtyTerminal term(launch);
  EXPECT_TRUE(term.wait_for_text("Enter Choice:")) << term.dump();
  EXPECT_TRUE(term.wait_quiet()) << term.dump();
  EXPECT_TRUE(term.type(typed));
  EXPECT_TRUE(term.wait_exit()) << term.dump();
  // Read after the program has ended but while `term` still lives. That shows the final picture
  // only because these files end at a missing label, an end that leaves the screen standing.
  return shot_of(term);
}

// Keys and labels pair up by position: 1 goes to ONE, 2 to TWO. Only TWO has a .LABEL here, so a
// run that is to reach the text must choose 2. NOWHERE is no label either, and that ends the run.
const std::vector<std::string> kMenuFile = {
    ".CLS",
    ".LOCATE 2,3",
    "Line ends as Linux writes them",
    ".MENU BORDER SHADOW CENTER (*12:ONE,TWO*)",
    " 1  One",
    " 2  Two",
    ".END",
    ".LABEL:TWO",
    "two was chosen",
    ".GOTO:NOWHERE",
};

TEST_F(Encodings, AnLfFileShowsTheScreenOfItsCrLfTwin) {
  const ScreenShot lf = run_menu(quoral(write_joined("lf.ini", kMenuFile, "\n")), "2");
  const ScreenShot crlf = run_menu(quoral(write_joined("crlf.ini", kMenuFile, "\r\n")), "2");
  EXPECT_EQ(lf.rows, crlf.rows);
  // A plain comparison in EXPECT_TRUE, so a failure does not print 2000 looks from each side.
  EXPECT_TRUE(lf.looks == crlf.looks);
  // Two blank screens would also be equal, so one row is checked against known text. .LOCATE 2,3
  // means row 2, column 3: rows[1] with two blanks in front.
  EXPECT_EQ(lf.rows[1], "  Line ends as Linux writes them");
}

// One character typed at a menu with two keys. The first character of `keys` leads to label A, the
// second to B.
struct TypedCase {
  const char* name;
  std::vector<std::string> env;  // QUORAL_CODEPAGE
  std::string keys;              // the menu's key list, in UTF-8
  std::string typed;             // as the terminal sends it
  std::string item;              // the item line as the terminal shows it
  std::string chosen;            // the text of the branch
};

// GoogleTest finds this through the namespace of TypedCase and prints the name instead of the raw
// bytes of the struct.
void PrintTo(const TypedCase& c, std::ostream* out) {
  *out << c.name;
}

// C3 A9 is é and C3 BC is ü, so with the keys "éü" a typed ü is the second key and goes to B. In
// the Cyrillic case the keys are Д and ж, and ж goes to B. The last case types ж before é: the ж
// must choose nothing and leave no stray byte behind, or é would not reach A.
const TypedCase kTypedCases[] = {
    {"EAcute", {}, "\xC3\xA9\xC3\xBC", "\xC3\xA9", " caf\xC3\xA9 M\xC3\xBCller", "went to A"},
    {"UUmlaut", {}, "\xC3\xA9\xC3\xBC", "\xC3\xBC", " caf\xC3\xA9 M\xC3\xBCller", "went to B"},
    // Code page 866 has neither letter of the item: each shows as "?".
    {"Cyrillic",
     {"QUORAL_CODEPAGE=866"},
     "\xD0\x94\xD0\xB6",
     "\xD0\xB6",
     " caf? M?ller",
     "went to B"},
    {"NotInThePageIsDropped",
     {},
     "\xC3\xA9\xC3\xBC",
     "\xD0\xB6\xC3\xA9",
     " caf\xC3\xA9 M\xC3\xBCller",
     "went to A"},
};

class TypedAtAMenu : public Encodings, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedAtAMenu, ChoosesTheKeyOfThatCharacter) {
  const TypedCase& c = GetParam();
  // Each branch closes with its own .GOTO. Without the first one a run that chose A would carry on
  // into B and print both texts, and a case expecting "went to B" would pass on the wrong key.
  const std::string file = write_joined(
      "menu.ini",
      {".CLS", ".MENU BORDER (*" + c.keys + ":A,B*)", " caf\xC3\xA9 M\xC3\xBCller", ".END",
       ".LABEL:A", "went to A", ".GOTO:NOWHERE", ".LABEL:B", "went to B", ".GOTO:NOWHERE"},
      "\n");
  PtyTerminal term(quoral(file, {.env = c.env}));
  ASSERT_TRUE(term.wait_for_text("Enter Choice:")) << term.dump();
  ASSERT_TRUE(term.wait_quiet()) << term.dump();
  // The item is checked before the key is typed, while the menu is still waiting.
  EXPECT_TRUE(term.wait_for_text(c.item)) << term.dump();
  ASSERT_TRUE(term.type(c.typed));
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  EXPECT_TRUE(term.wait_for_text(c.chosen)) << term.dump();
}

// The names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Keys, TypedAtAMenu, ::testing::ValuesIn(kTypedCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(Encodings, ACyrillicFileInUtf8AndInCodePage866ShowAlikeUnder866) {
  const std::vector<std::string> utf8 = {
      ".CLS",
      ".LOCATE 3,5",
      "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80",
      ".MENU BORDER SHADOW (*1:OUT*)",
      " 1 \xD0\x92\xD1\x8B\xD1\x85\xD0\xBE\xD0\xB4",
      ".END",
      ".LABEL:OUT",
      ".GOTO:NOWHERE"};
  // The same text with one byte to a letter: П is 8F here and D0 9F in the other file. 8F cannot
  // begin a UTF-8 character, so these lines are not valid UTF-8. The line ends differ between the
  // two files as well.
  const std::vector<std::string> cp866 = {".CLS",
                                          ".LOCATE 3,5",
                                          "\x8F\xE0\xA8\xA2\xA5\xE2, \xAC\xA8\xE0",
                                          ".MENU BORDER SHADOW (*1:OUT*)",
                                          " 1 \x82\xEB\xE5\xAE\xA4",
                                          ".END",
                                          ".LABEL:OUT",
                                          ".GOTO:NOWHERE"};
  // Spelt "cp866" here and "866" in the other tests, so both forms are exercised.
  const Launch under_866{.env = {"QUORAL_CODEPAGE=cp866"}};
  const ScreenShot from_utf8 =
      run_menu(quoral(write_joined("utf8.ini", utf8, "\n"), under_866), "1");
  const ScreenShot from_bytes =
      run_menu(quoral(write_joined("cp866.ini", cp866, "\r\n"), under_866), "1");
  EXPECT_EQ(from_utf8.rows, from_bytes.rows);
  EXPECT_TRUE(from_utf8.looks == from_bytes.looks);
  // One side is enough, as the rows were just found equal. Row 3, column 5 gives rows[2] and four
  // blanks.
  EXPECT_EQ(from_bytes.rows[2],
            "    \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80");
}

TEST_F(Encodings, VeltisShowsAUtf8TitleAndEchoesTypedLetters) {
  // The literal is split before the "e" because a hex escape takes every hex digit that follows:
  // "\x9Fe" would be read as one escape.
  PtyTerminal term({.argv = {kVeltis,
                             "/0Gr\xC3\xBC\xC3\x9F"
                             "e"}});
  ASSERT_TRUE(term.wait_for_text("Press Enter")) << term.dump();
  EXPECT_EQ(row_mismatch(term, 11, 36, U"Grüße", kNoticeBox), "") << term.dump();
  ASSERT_TRUE(term.type("\xC3\xA9\xC3\xBC"));
  // The echo is awaited before Enter is sent, so the letters are seen on row 17 while the program
  // still runs.
  ASSERT_TRUE(term.wait_for_text(17, "\xC3\xA9\xC3\xBC")) << term.dump();
  ASSERT_TRUE(term.type("\r"));
  ASSERT_TRUE(term.wait_exit()) << term.dump();
}

TEST_F(Encodings, VeltisUnderCodePage866EchoesCyrillic) {
  PtyTerminal term(
      {.argv = {kVeltis, "/0\xD0\x9F\xD1\x80\xD0\xB8"}, .env = {"QUORAL_CODEPAGE=866"}});
  ASSERT_TRUE(term.wait_for_text("Press Enter")) << term.dump();
  EXPECT_TRUE(term.wait_for_text(11, "\xD0\x9F\xD1\x80\xD0\xB8")) << term.dump();
  ASSERT_TRUE(term.type("\xD0\xB6"));
  ASSERT_TRUE(term.wait_for_text(17, "\xD0\xB6")) << term.dump();
  ASSERT_TRUE(term.type("\r"));
  ASSERT_TRUE(term.wait_exit()) << term.dump();
}

TEST_F(Encodings, OutputToAFileKeepsTheFilesEncoding) {
  const std::string utf8 = write_joined("utf8.ini",
                                        {"Gr\xC3\xBC\xC3\x9F"
                                         "e",
                                         ".GOTO:NOWHERE"},
                                        "\n");
  // In code page 437, 81 is ü and E1 is ß.
  const std::string bytes = write_joined("bytes.ini",
                                         {"Gr\x81\xE1"
                                          "e",
                                          ".GOTO:NOWHERE"},
                                         "\r\n");
  // The text must come out with the bytes it had in the file, but the line ends are CR LF for
  // both, even though the first file was written with LF.
  for (const auto& [file, expected] : {std::pair{utf8,
                                                 "\r\nGr\xC3\xBC\xC3\x9F"
                                                 "e\r\n"},
                                       std::pair{bytes,
                                                 "\r\nGr\x81\xE1"
                                                 "e\r\n"}}) {
    // Both rounds use the same name, so the second check also needs the output file to start empty
    // again.
    const std::string out = (dir_ / "out").string();
    PtyTerminal term(quoral(file, {.stdout_path = out}));
    ASSERT_TRUE(term.wait_exit()) << term.dump();
    EXPECT_EQ(read("out"), expected) << file;
  }
}

// From a UTF-8 file, a command line leaves in UTF-8: the shell writes the
// letters, and VELTIS, started by it, shows them.
TEST_F(Encodings, AShellCommandFromAUtf8FileIsUtf8) {
  const std::string file = write_joined("shell.ini",
                                        {".SHELL (*printf 'caf\xC3\xA9' > shell-out*)",
                                         ".SHELL (*VELTIS /0Gr\xC3\xBC\xC3\x9F"
                                         "e*)",
                                         ".GOTO:NOWHERE"},
                                        "\n");
  // The shell has to find VELTIS by its bare name, hence BIN_DIR at the front of PATH.
  PtyTerminal term(quoral(file, {.env = {"PATH=" BIN_DIR ":/usr/bin:/bin"}}));
  ASSERT_TRUE(term.wait_for_text("Press Enter")) << term.dump();
  EXPECT_EQ(row_mismatch(term, 11, 36, U"Grüße", kNoticeBox), "") << term.dump();
  ASSERT_TRUE(term.type("\r"));
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  // printf adds no line end, so the file is exactly five bytes: "caf" and the two of é.
  EXPECT_EQ(read("shell-out"), "caf\xC3\xA9");
}

TEST_F(Encodings, AnUnknownCodePageIsOneLineOnStandardErrorAnd437) {
  // C9 CD BB are ╔═╗ in code page 437. Seeing them in row 1 shows which page was used after the
  // unknown name.
  const std::string file =
      write_joined("box.ini", {".LOCATE 1,0", "\xC9\xCD\xBB", ".GOTO:NOWHERE"}, "\r\n");
  const std::string errors = (dir_ / "errors").string();
  // Standard error goes to its own file, which keeps the message off the screen row checked below.
  PtyTerminal term(quoral(file, {.env = {"QUORAL_CODEPAGE=latin1"}, .stderr_path = errors}));
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  EXPECT_EQ(term.row_text(1), "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97") << term.dump();
  const std::string said = read("errors");
  EXPECT_EQ(said.find("QUORAL: QUORAL_CODEPAGE=\"latin1\" names no code page known here (437, "),
            0u)
      << said;
  // The first line end is also the last byte, so there is exactly one line. An empty file would
  // pass here, since find gives npos and size() - 1 wraps to the same value; the check above rules
  // that out.
  EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

}  // namespace
}  // namespace e2e

// Small command files, each with every line that the checker must report
// about it, line numbers included; files that must check clean report
// nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker_run.h"

namespace checker_test {
namespace {

// One row for expect_report. The lines are written out and checked, and the whole report must
// equal the expected list, so a missing, extra or reordered finding fails the case. An empty
// expected list means a clean file and also makes 0 the required exit status.
struct FileCase {
  std::string name;                   // what the file shows
  std::vector<std::string> lines;     // the file, written with CR LF
  // The path and its colon are already cut off by report_lines, so each entry begins with the line
  // number. The severity must be spelled exactly, because expect_report derives the exit status
  // from it.
  std::vector<std::string> expected;  // "LINE: severity: message", in order
};

// Gives lines of an exact byte length, for the cases that sit just below and just above a limit.
std::string repeat(char c, size_t n) {
  return std::string(n, c);
}

std::vector<std::string> with_items(std::vector<std::string> head, int count,
                                    std::vector<std::string> tail) {
  for (int i = 1; i <= count; ++i) head.push_back("item " + std::to_string(i));
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

const FileCase kCleanFiles[] = {
    {"PC graphics of a UTF-8 file whose bytes are controls: text, not line ends",
     {"a \xE2\x99\xAA b \xE2\x97\x99 c \xE2\x86\x92 d \xE2\x80\xA2", ".END"},
     {}},
    {"menu words that are options or hold them, and launch lines that split where meant",
     {".MENU BORDER SHADOWED center endlevel (*ab:ONE,TWO*)", "a", ".END", ".LABEL:ONE",
      ".LABEL:TWO", ".LAUNCH (*cd /tmp;ls -l;echo 'done'*)", ".LABEL:Q",
      ".LAUNCH (*echo \\\";\\\"*)"},
     {}},
    {"the typical command file",
     {".CLS", "Welcome", ".MENU BORDER SHADOW CENTER (*12:SHOW,QUIT*)", "1  Show the notice",
      "2  Quit", ".END", ".LABEL:SHOW", ".SHELL (*VELTIS*)", ".GOBACK", ".LABEL:QUIT", ".END"},
     {}},
    {"lower case, continuations, remarks and empty lines where no run goes",
     {".cls", "A text line that goes on &", "in the next line.", ".locate 25,79 (*x*)",
      ".color 31,7", ".goto:later", ".REM passed over", "", ".label:LATER", ".pause (*Done *)",
      ".end", ".REM after the end"},
     {}},
    {"19 item lines, the most a menu draws, and labels after them",
     with_items({".MENU BORDER SHADOW (*12:A,B*)"}, 19, {".END", ".LABEL:A", ".LABEL:B"}),
     {}},
    {"an item line with its continuation counts once among the 20",
     with_items({".MENU (*1:A*)", "item &", "continued"}, 18, {".END", ".LABEL:A"}),
     {}},
    {"a menu that ends the program needs no labels",
     {".MENU ENDLEVEL (*123:*)", "one", ".END"},
     {}},
    {"an empty file", {}, {}},
};

// The lines without a finding matter as much as those with one. ".GOTO:b&" followed by "c" joins
// to the target "bc", which finds .LABEL:BC since case is ignored. For the keys "aabbccd" with one
// label, only the first places of b, c and d (3, 5 and 7) are listed; the second "a" at position 2
// has no label either, but it is covered by the warning about repeated keys. A label name that
// ends in blanks is accepted, while one that ends in a tab is reported.
const FileCase kFindingFiles[] = {
    {"dot lines that match no command",
     {".FOO bar", ".", ".en", ". CLS", ".xyz (*Keep*)"},
     {"1: error: unknown command \".FOO\": no command has this key",
      "2: error: unknown command \".\": no command has this key",
      "3: error: unknown command \".EN\": no command has this key",
      "4: error: unknown command \". CL\": no command has this key",
      "5: error: unknown command \".XYZ\": no command has this key"}},
    {".GOTO targets",
     {".LABEL:Top", ".GOTO:top", ".LABEL:NEXT", ".GOTO: next", ".LABEL:A", ".GOTO Without colon",
      ".GOTO:b&", "c", ".LABEL:BC"},
     {"2: error: no label \"top\" below this .GOTO; the one on line 1 stands above, where only "
      ".GOBACK finds it",
      "4: error: no label \" next\" below this .GOTO, nor anywhere else"}},
    {".GOBACK targets",
     {".GOBACK:Here", ".LABEL:R", ".GOBACK:missing", ".LABEL:HERE", ".GOBACK"},
     {"3: error: no label \"missing\" anywhere for this .GOBACK"}},
    {"menu keys and their labels",
     {".MENU (*12:ONE,TWO*)", "item", ".END", ".LABEL:ONE", ".MENU (*abc:ONE*)", "x", ".END",
      ".LABEL:B", ".MENU (*aA1:ONE,ONE,B*)", "y", ".end", ".LABEL:C", ".MENU (*:ONE*)", ".END",
      ".MENU ENDLEVEL (*123:*)", ".END"},
     {"1: error: no label \"TWO\" anywhere for menu key \"2\"",
      "5: error: menu keys \"b\" and \"c\" at positions 2, 3 have no labels; the menu's labels "
      "end at position 1",
      "9: warning: menu key \"A\" stands twice in the key list; only the first counts",
      "13: warning: menu key list is empty: no key can be chosen"}},
    {"menus that QUORAL refuses",
     with_items({".MENU BORDER", ".MENU (*12 no colon*)", ".LABEL:L", ".MENU (*1:L*)"}, 20,
                {".END", ".LABEL:M", ".MENU (*1:M*)", "item"}),
     {"1: error: menu argument has no \":\" between its keys and its labels",
      "2: error: menu argument has no \":\" between its keys and its labels",
      "4: error: menu has no end line among the 20 lines after it",
      "27: error: menu runs past the last line without an end line"}},
    {"label lines that a search misses",
     {".LABEL:Same", ".label:SAME", ".LABEL: Blank", ".LABEL:Tab\t", ".LABEL:Trail   ", ".LABEL",
      ".LABELS:Same", ".MENU (*1:SAME*)", ".LABEL:Same", ".END"},
     {"2: warning: label \"SAME\" is also on line 1; a search that passes that line never finds "
      "this one",
      "3: warning: label name begins with a blank after the \":\"; only a target with the same "
      "blank finds it",
      "4: warning: label name ends with a tab; only a target with the same tab finds it",
      "7: warning: label \"Same\" is also on line 1; a search that passes that line never finds "
      "this one",
      "9: warning: label \"Same\" is also on line 1; a search that passes that line never finds "
      "this one"}},
    {".LOCATE and .COLOR operands that the commands refuse",
     {".LOCATE", ".LOCATE 5", ".LOCATE 26,1", ".LOCATE 1,80", ".LOCATE -1,5", ".LOC 0,0 (*ok*)",
      ".LOCATE 12,5 (*a, b*)", ".LOCATE\t3,4", ".COLOR 32,1", ".COLOR -1", ".COLOR", ".COLOR 31,15",
      ".LOCATE 3(*x,y*)"},
     {"1: warning: .LOCATE has no blank before its row: the line does nothing",
      "2: warning: .LOCATE has no comma before its column: the line does nothing",
      "3: warning: .LOCATE row 26 is outside 0 to 25: the line does nothing",
      "4: warning: .LOCATE column 80 is outside 0 to 79: the line does nothing",
      "5: warning: .LOCATE row -1 is outside 0 to 25: the line does nothing",
      "8: warning: .LOCATE has no blank before its row: the line does nothing",
      "9: warning: .COLOR foreground 32 is outside 0 to 31: the colours stay as they were",
      "10: warning: .COLOR foreground -1 is outside 0 to 31: the colours stay as they were"}},
    {"lines that the loader splits; a 127-byte line is whole and the lines after it keep their "
     "numbers",
     {repeat('x', 128), repeat('y', 129), repeat('z', 300), repeat('w', 127), ".FOO"},
     {"1: warning: line is 128 bytes long; QUORAL reads an empty line after it",
      "2: warning: line is 129 bytes long; QUORAL reads it as 2 lines of at most 128",
      "3: warning: line is 300 bytes long; QUORAL reads it as 3 lines of at most 128",
      "5: error: unknown command \".FOO\": no command has this key"}},
    {"item lines wider than the screen allows",
     {".MENU BORDER SHADOW CENTER (*1:A*)", repeat('i', 75), repeat('i', 74), ".END", ".LABEL:A",
      ".MENU RIGHT (*1:A*)", repeat('j', 76), ".END"},
     {"2: warning: menu item is 75 characters wide; this menu fits the screen with items of at "
      "most 74",
      "7: warning: menu item is 76 characters wide; this menu fits the screen with items of at "
      "most 75"}},
    {"menus whose findings are many: one line each",
     {".MENU (*1234567:A*)", "x", ".END", ".LABEL:A", ".MENU (*aabbccd:A*)", "y", ".END",
      ".LABEL:B", ".MENU (*123:P,Q,R*)", "z", ".END"},
     {"1: error: menu keys \"2\", \"3\", \"4\", \"5\", \"6\" and \"7\" at positions 2, 3, 4, 5, "
      "6, 7 have no labels; the menu's labels end at position 1",
      "5: warning: menu keys \"a\", \"b\" and \"c\" each stand twice in the key list; only the "
      "first of each counts",
      "5: error: menu keys \"b\", \"c\" and \"d\" at positions 3, 5, 7 have no labels; the menu's "
      "labels end at position 1",
      "9: error: no label anywhere for 3 menu keys: \"1\" to \"P\", \"2\" to \"Q\", \"3\" to "
      "\"R\""}},
};

// What only the PC refuses, asked for with --pc.
const FileCase kPcFiles[] = {
    {"arguments that do not fit the PC",
     {".SHELL (*" + repeat('a', 100) + "&", repeat('b', 22) + "*)",
      ".SHELL (*" + repeat('a', 100) + "&", repeat('b', 23) + "*)", ".LABEL:A",
      ".LAUNCH (*12345678901234*)", ".LABEL:B", ".LAUNCH (*123456789012345*)", ".LABEL:C",
      ".LAUNCH (*" +
          [] {
            // Builds 14 pairs of a zero byte and a letter, 28 bytes in all. The case expects no
            // finding for this .LAUNCH, so each pair has to count as one keystroke and the total
            // just fits the limit of 14. The .LABEL lines between the .LAUNCH lines keep each of
            // them reachable; without them the unreachable-line warning would join the report.
            std::string keys;
            // The zero byte is made with the count constructor because a literal such as "\0A"
            // would be taken as a C string and end before its first character, adding nothing.
            for (int i = 0; i < 14; ++i) keys += std::string(1, '\0') + "A";
            return keys;
          }() +
          "*)"},
     {"3: warning: .SHELL argument is 123 characters long; the PC runs commands of at most 122",
      "8: warning: .LAUNCH argument is 15 keystrokes long; the PC's type-ahead queue takes at "
      "most 14"}},
};

const FileCase kMoreFindingFiles[] = {
    {"lines that no run reaches",
     {".CLS",       ".END",          "Never written", ".CLS",
      ".LABEL:L",   ".GOTO:L2",      ".REM remark",   "",
      ".PAUSE",     ".LABEL:L2",     ".LAUNCH (*x*)", "text",
      ".LABEL:M",   ".MENU (*1:L*)", "item",          ".END",
      "after menu", ".LABEL:N",      ".GOBACK",       ".MENU (*1:L*)",
      "item",       ".END"},
     {"3: warning: no run reaches this line: it follows the .END on line 2 with no label between",
      "9: warning: no run reaches this line: it follows the jump on line 6 with no label between",
      "12: warning: no run reaches this line: it follows the .LAUNCH on line 11 with no label "
      "between",
      "17: warning: no run reaches this line: it follows the menu on line 14 with no label "
      "between",
      "20: warning: no run reaches this line: it follows the jump on line 19 with no label "
      "between"}},
    {"a command indented by blanks or a tab runs as text",
     {"  .LOCATE 5,5 (*x*)", "\t.goto:x", "  ...and more", "  .5 percent", ".LABEL:X"},
     {"1: warning: \".LOCATE\" stands after blanks at the start of the line, so QUORAL writes "
      "the line as text and does not run it: a command's \".\" must be the line's first "
      "character",
      "2: warning: \".goto\" stands after blanks at the start of the line, so QUORAL writes the "
      "line as text and does not run it: a command's \".\" must be the line's first character"}},
    {"option words in labels, and words that are no option",
     {".MENU BORDER (*ab:BRIGHTNESS,SHADOWS*)", "a", ".END", ".LABEL:BRIGHTNESS", ".LABEL:SHADOWS",
      ".MENU Boarder CENTRE RIGHT (*a:BRIGHTNESS*)", "a", ".END", ".LABEL:Z",
      ".MENU xyzzy BORDER (*a:SHADOWS*)", "a", ".END"},
     {"1: warning: \"BRIGHTNESS\" in the menu's keys and labels holds the option word RIGHT, "
      "which QUORAL finds anywhere on the .MENU line: the menu gets its box at the right of the "
      "screen",
      "1: warning: \"SHADOWS\" in the menu's keys and labels holds the option word SHADOW, "
      "which QUORAL finds anywhere on the .MENU line: the menu gets a shadow (where it has a "
      "border)",
      "6: warning: \"Boarder\" on this .MENU line is no option word; QUORAL passes over it: did "
      "you mean BORDER?",
      "6: warning: \"CENTRE\" on this .MENU line is no option word; QUORAL passes over it: did "
      "you mean CENTER?",
      "10: warning: \"xyzzy\" on this .MENU line is no option word; QUORAL passes over it (the "
      "option words are BORDER, CENTER, RIGHT, SHADOW and ENDLEVEL)",
      "10: warning: \"SHADOWS\" in the menu's keys and labels holds the option word SHADOW, "
      "which QUORAL finds anywhere on the .MENU line: the menu gets a shadow (where it has a "
      "border)"}},
    {".LAUNCH lines that the split at \";\" breaks",
     {".LABEL:A", ".LAUNCH (*echo \"a;b\"*)", ".LABEL:B",
      ".LAUNCH (*for f in *; do echo $f; done*)", ".LABEL:C", ".LAUNCH (*if x; then y; fi*)"},
     {"2: warning: .LAUNCH ends a command line at every \";\", the one inside quotes at "
      "character 8 of its argument too, so the shell gets an unclosed quote: put the command in "
      "a script and launch that",
      "4: warning: .LAUNCH ends a command line at every \";\", so the shell compound is cut "
      "into lines of their own before \"do\": put it in a script and launch that",
      "6: warning: .LAUNCH ends a command line at every \";\", so the shell compound is cut "
      "into lines of their own before \"then\": put it in a script and launch that"}},
};

// Checks one file and compares both the report and the exit status. The status is worked out from
// the expected lines, so the tables need no column for it. The trace adds the case's name to a
// failure, as many cases share these two expectations.
void expect_report(const FileCase& c, const std::vector<std::string>& options = {}) {
  SCOPED_TRACE(c.name);
  const Checked checked = check_file(crlf(c.lines), options);
  EXPECT_EQ(checked.report, c.expected);
  bool errors = false;
  // The colons and blanks around the word are part of the search, so a warning whose message
  // merely mentions an error does not count as one.
  for (const std::string& line : c.expected) errors |= line.find(": error: ") != std::string::npos;
  // One error is enough for status 2, however many warnings stand beside it. Warnings alone give
  // 1, and an empty report gives 0.
  EXPECT_EQ(checked.status, errors ? 2 : c.expected.empty() ? 0 : 1);
}

TEST(CheckerFindings, CleanFilesReportNothing) {
  for (const FileCase& c : kCleanFiles) expect_report(c);
}

// The two tables differ only in their subject and are checked alike, without options, so limits
// that belong to --pc must not show up in either.
TEST(CheckerFindings, EachFileReportsExactlyItsMistakes) {
  for (const FileCase& c : kFindingFiles) expect_report(c);
  for (const FileCase& c : kMoreFindingFiles) expect_report(c);
}

// Each case runs twice over the same lines, so the test shows both that the limit is reported with
// --pc and that nothing else in the file is at fault without it.
TEST(CheckerFindings, ThePcsLimitsOnlyWithPc) {
  for (const FileCase& c : kPcFiles) {
    expect_report(c, {"--pc"});
    // The copy has an empty expected list, which demands an empty report and also exit status 0.
    expect_report({c.name + ", without --pc", c.lines, {}});
  }
  // This part calls run_checker itself because check_file always names its file check.ini, and
  // here the name is what matters. At 65 characters the name alone is already one past the limit,
  // whatever directory it is put in.
  const std::string long_name(65, 'n');
  CommandFile file(crlf({".END"}), long_name);
  console::TestConsole t;
  run_checker(t, {"--pc", file.path()});
  // The number in the message counts the whole path as it was passed to the checker. It depends on
  // the temporary directory, so it is taken from the path and not written as a constant.
  EXPECT_EQ(
      report_lines(t.output(), file.path()),
      std::vector<std::string>{"1: warning: file name is " + std::to_string(file.path().size()) +
                               " characters long; the PC's QUORAL takes names of at most 64"});
}

// Describes a file of lines + 1 lines: the short ones and then one of last_line bytes. Both
// limits, on the number of lines and on their length, can so be met in one file.
struct LongFileCase {
  int lines;                          // short text lines
  // The default of 4 is the length of "text", so the last line is then no different in size from
  // the others.
  size_t last_line = 4;               // bytes of one more line at the end
  std::vector<std::string> expected;  // the report
};

// The PC's limit is on the lines of the table, which a long line adds to;
// asked for with --pc, as the 128-byte lines are not.
TEST(CheckerFindings, MoreThanAThousandLines) {
  // 999 + 1 lines fill the table exactly and pass, while 1000 + 1 is one too many. In the last
  // case the 300 bytes are read as 128 + 128 + 44, so 999 + 3 gives 1002 table lines. Both of its
  // findings still carry number 1000, the line's place in the file and not in the table.
  const LongFileCase cases[] = {
      {999, 4, {}},
      {1000,
       4,
       {"1001: warning: QUORAL reads 1001 lines from this file; the PC's line table holds 1000"}},
      {999,
       300,
       {"1000: warning: line is 300 bytes long; QUORAL reads it as 3 lines of at most 128",
        "1000: warning: QUORAL reads 1002 lines from this file; the PC's line table holds 1000"}},
  };
  for (const LongFileCase& c : cases) {
    std::vector<std::string> lines(static_cast<size_t>(c.lines), "text");
    lines.push_back(repeat('t', c.last_line));
    // Only the report is compared here. The count in the failure message is that of the short
    // lines, without the last one.
    EXPECT_EQ(check_file(crlf(lines), {"--pc"}).report, c.expected) << c.lines << " lines";
  }
  // Without --pc there is no limit on the number of lines, so 1200 of them report nothing.
  EXPECT_EQ(check_file(crlf(std::vector<std::string>(1200, "text"))).report,
            std::vector<std::string>{});
}

// A file with CRs ends lines only at CR LF: one LF line among CR LF lines
// joins the next line to it; a file without CRs ends them at LF. A CR alone
// costs the next line its first character, and is no long line.
TEST(CheckerFindings, LinesEndedOtherwiseThanByCrLf) {
  // The bytes are written as they stand, not through crlf, because the line ends are what is
  // tested. Each kind of fault gives one finding at the first line that has it, with a count. The
  // last case holds four CRs but counts 3, as no byte follows the final one.
  const struct {
    std::string bytes;
    std::vector<std::string> expected;
  } cases[] = {
      {".CLS\nHello\n.END\n", {}},  // LF line ends throughout, as Linux writes them
      {"one\r\ntwo\r\nthree\nfour\r\n",
       {"3: warning: line ends with LF alone, as 1 of this file's lines do; in a file with CRs "
        "QUORAL ends lines only at CR LF and reads on into the next line: save the file with one "
        "kind of line end, CR LF or LF"}},
      {"one\r\ntwo\r\n", {}},
      {"abc\rdef\r\n.END\r\n",
       {"1: warning: line ends with CR alone, as 1 of this file's lines do; QUORAL takes the byte "
        "after each CR as part of the line end, so the next line loses its first character: save "
        "the file with CR LF line ends"}},
      {".CLS\r.GOTO:X\r.LABEL:X\rhi\r",
       {"1: warning: line ends with CR alone, as 3 of this file's lines do; QUORAL takes the byte "
        "after each CR as part of the line end, so the next line loses its first character: save "
        "the file with CR LF line ends"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(check_file(c.bytes).report, c.expected) << c.bytes;
  }
}

// How the file's text is encoded, reported once for the file.
TEST(CheckerFindings, Encodings) {
  const std::string kKept =
      ": the screen shows \"?\" for each, while .SHELL and .LAUNCH commands and redirected "
      "output keep the character; ";
  const struct {
    const char* name;
    std::string bytes;
    int page;
    std::vector<std::string> expected;
  } cases[] = {
      {"UTF-8 that the page shows",
       "Gr\xC3\xBC\xC3\x9F"
       "e\n\xE2\x95\x94\n",
       437,
       {}},
      {"characters that the page lacks, on every line that holds them, each once a line",
       "caf\xC3\xA9\n5 \xE2\x82\xAC\n\xD0\x9F \xE2\x82\xAC \xE2\x82\xAC\n",
       437,
       {"2: warning: code page 437 has no byte for \"\xE2\x82\xAC\" (U+20AC)" + kKept +
            "no code page known here has all 2 characters of this file that 437 lacks",
        "3: warning: code page 437 has no byte for \"\xD0\x9F\" (U+041F) and \"\xE2\x82\xAC\" "
        "(U+20AC)" +
            kKept + "no code page known here has all 2 characters of this file that 437 lacks"}},
      {"a character that one page has",
       "5 \xE2\x82\xAC\n",
       437,
       {"1: warning: code page 437 has no byte for \"\xE2\x82\xAC\" (U+20AC)" + kKept +
        "code page 858 has it: set QUORAL_CODEPAGE to 858"}},
      {"letters that several pages have",
       "\xD0\x9F\n\xD0\xB6\n",
       437,
       {"1: warning: code page 437 has no byte for \"\xD0\x9F\" (U+041F)" + kKept +
            "code pages 855 and 866 have all 2 characters of this file that 437 lacks: set "
            "QUORAL_CODEPAGE to one of them",
        "2: warning: code page 437 has no byte for \"\xD0\xB6\" (U+0436)" + kKept +
            "code pages 855 and 866 have all 2 characters of this file that 437 lacks: set "
            "QUORAL_CODEPAGE to one of them"}},
      {"punctuation that no page has",
       "a \xE2\x80\x94 b\n",
       437,
       {"1: warning: code page 437 has no byte for \"\xE2\x80\x94\" (U+2014)" + kKept +
        "no code page known here has it"}},
      {"the euro sign in 858", "5 \xE2\x82\xAC\n", 858, {}},
      {"a byte-order mark on code page bytes",
       "\xEF\xBB\xBFGr\x81\xE1"
       "e\r\n",
       437,
       {"1: warning: file starts with a UTF-8 byte-order mark, but 2 of its bytes are not UTF-8: "
        "QUORAL reads it as UTF-8 and shows each of them as \"?\"; convert the file to UTF-8 "
        "whole"}},
      {"UTF-8 but for a byte",
       "Gr\xC3\xBC\xC3\x9F"
       "e\ncaf\xC3\xA9\nM\x81ller\n",
       437,
       {"3: warning: file is UTF-8 but for 1 of its bytes, the first on this line, so QUORAL "
        "reads all of it byte for byte in code page 437 and shows its 3 UTF-8 characters as two "
        "to four others each: convert the file to UTF-8 whole"}},
      // A box in code page 437: its corner pair CD BB is valid UTF-8 by
      // chance, among many bytes that are not.
      {"code page 437 box drawing", "\xC9\xCD\xCD\xCD\xBB\r\n\xC8\xCD\xCD\xCD\xBC\r\n", 437, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(check_file(c.bytes, {}, *code_pages::numbered(c.page)).report, c.expected) << c.name;
  }
}

}  // namespace
}  // namespace checker_test

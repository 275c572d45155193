// Text from command files and from the command line in the reports: UTF-8,
// every control byte shown as \xNN, whatever the file or its name holds.
#include "checker/message_text.h"

#include <gtest/gtest.h>

#include <string>

#include "checker_run.h"
#include "support/terminal_safe.h"

namespace checker_test {
namespace {

TEST(MessageText, PageTextShowsGlyphsAndEscapesControls) {
  const code_pages::CodePage page = code_pages::standard();
  const struct {
    std::string bytes, shown;
  } kCases[] = {
      {"PLAIN ~", "PLAIN ~"},
      {"D\x90"
       "BUT",
       "D\xC3\x89"
       "BUT"},  // É in code page 437
      {"\x1b[1A\x1b[2K", "\\x1B[1A\\x1B[2K"},
      {"\x1b]0;title\x07", "\\x1B]0;title\\x07"},
      {std::string("\0\t\x7f", 3), "\\x00\\x09\\x7F"},
      {"\x9b\xff", "\xC2\xA2\xC2\xA0"},  // ¢ and the no-break space, not CSI
  };
  for (const auto& c : kCases) EXPECT_EQ(quoral::page_text_shown(c.bytes, page), c.shown);
}

TEST(MessageText, LinuxTextKeepsUtf8AndEscapesControlsAndStrayBytes) {
  const struct {
    std::string text, shown;
  } kCases[] = {
      {"/tmp/menu.ini", "/tmp/menu.ini"},
      {"d\xC3\xA9"
       "but \xE2\x82\xAC",
       "d\xC3\xA9"
       "but \xE2\x82\xAC"},
      {"a\x1b[2Kb\r", "a\\x1B[2Kb\\x0D"},
      {"\xC2\x9B"
       "31m",
       "\\xC2\\x9B31m"},  // CSI as a C1 character
      {"\x90\xFF", "\\x90\\xFF"},
      {"\xE2\x82", "\\xE2\\x82"},  // cut short
  };
  for (const auto& c : kCases) EXPECT_EQ(quoral::linux_text_shown(c.text), c.shown);
}

// A label that would erase the reviewer's command line, its first finding
// and set the window's title; every other byte of a line too.
TEST(CheckerReport, QuotesWhatTheFileHoldsSafely) {
  const Checked hostile = check_file(crlf({".GOTO:\x1b[1A\x1b[2K\x1b]0;owned\x07"}));
  EXPECT_EQ(hostile.report, std::vector<std::string>{
                                "1: error: no label \"\\x1B[1A\\x1B[2K\\x1B]0;owned\\x07\" below "
                                "this .GOTO, nor anywhere else"});
  std::string every_byte;
  for (int b = 1; b < 256; ++b)
    if (b != '\r' && b != '\n' && b != 0x1A) every_byte.push_back(static_cast<char>(b));
  const Checked all = check_file(crlf({".GOTO:" + every_byte, ".MENU (*" + every_byte + ":A*)",
                                       " item", "", ".GOTO:" + every_byte}));
  EXPECT_EQ(all.status, 2);
  EXPECT_TRUE(test_support::terminal_safe(all.output)) << all.output;
}

TEST(CheckerReport, QuotesAUtf8FileInUtf8) {
  const Checked checked = check_file(
      ".GOTO:D\xC3\x89"
      "BUT\n");
  EXPECT_EQ(checked.report, std::vector<std::string>{"1: error: no label \"D\xC3\x89"
                                                     "BUT\" below this .GOTO, nor anywhere else"});
}

TEST(CheckerReport, ShowsTheFileNameSafely) {
  CommandFile file(crlf({".FOO"}), "a\x1b]0;x\x07\x90.ini");
  console::TestConsole t;
  run_checker(t, {file.path()});
  EXPECT_EQ(t.output(), file.dir() +
                            "/a\\x1B]0;x\\x07\\x90.ini:1: error: unknown command \".FOO\": no "
                            "command has this key\n");
}

TEST(CheckerReport, ShowsAnUnknownOptionSafely) {
  console::TestConsole t;
  EXPECT_EQ(run_checker(t, {"--\x1b]0;x\x07"}).code, 2);
  EXPECT_EQ(t.backend().errors.rfind("QUORAL-CHECK: unknown option \"--\\x1B]0;x\\x07\"", 0), 0u)
      << t.backend().errors;
}

}  // namespace
}  // namespace checker_test

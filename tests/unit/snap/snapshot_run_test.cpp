// Snapshot runs: where they stop, how their end is told, and what they
// frame, over small command files.
#include "snap/snapshot_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../interpreter/command_file.h"
#include "snap/formats.h"
#include "support/terminal_safe.h"

namespace snap {
namespace {

using quoral_test::CommandFile;

// One key for each character, so "\x1b" and "\r" stand for Esc and Enter, and an empty text gives
// a run without keys.
std::vector<console::KeyCode> keys_of(std::string_view text) {
  return {text.begin(), text.end()};
}

// The request comes by value: setting its file and keys changes only this copy, so a test can hand
// the same request to several runs. The other fields stay as the caller set them.
RunResult run_file(const CommandFile& file, std::string_view keys, RunRequest request = {}) {
  request.file = file.path();
  request.keys = keys_of(keys);
  return snapshot_run(request);
}

// The last line of the messages, without the file's name.
std::string last_message(const RunResult& result, const CommandFile& file) {
  std::string text = result.messages;
  // The closing newline goes first, or rfind would stop at it and leave an empty line. With a
  // single line rfind gives npos, and npos + 1 wraps to 0, which keeps the whole text. The
  // messages must not be empty, since pop_back needs a character.
  text.pop_back();
  text = text.substr(text.rfind('\n') + 1);
  return text.starts_with(file.path()) ? text.substr(file.path().size()) : text;
}

// Screen columns count from 1 and the string from 0, so column 1 lands at index 0. Blank cells are
// kept, which lets tests match the blank after a word as proof that nothing follows it.
std::string row_text(const console::Screen& screen, int row) {
  std::string text;
  for (int col = 1; col <= console::kCols; ++col)
    text.push_back(static_cast<char>(screen.cell(row, col).ch));
  return text;
}

TEST(SnapshotRun, TellsWhereItStoppedOrHowItEnded) {
  const std::string menu = ".MENU BORDER ENDLEVEL (*YN:*)\r\n Yes\r\n No\r\n.END\r\n";
  // The messages leave out the file's name, which differs from the text under test. They start at
  // the colon, with a line number unless the run went past the last line.
  const struct {
    std::string bytes;
    std::string keys;
    std::string message;
    int exit_code;
  } kRuns[] = {
      {".PAUSE\r\n.END\r\n", "", ":1: waiting for a key", 0},
      {".PAUSE\r\n.END\r\n", " ", ":2: ended by .END, exit code 0", 0},
      {".PAUSE\r\n.END\r\n", "\x1b", ":1: ended by Esc at .PAUSE, exit code 0", 0},
      {"text\r\n", "", ": ended by running past the last line, exit code 0", 0},
      {"text\r\n.GOTO:NOPE\r\n", "", ":2: ended: no label \"NOPE\" to jump to, exit code 0", 0},
      {".GOBACK:nope\r\n", "", ":1: ended: no label \"NOPE\" to jump to, exit code 0", 0},
      {".REM\r\n" + menu, "", ":2: waiting for a key", 0},
      {".REM\r\n" + menu, "xN", ":2: ended by the ENDLEVEL menu, exit code 2", 2},
      {".MENU (*1:A*)\r\n item\r\n", "",
       ":1: ended: the menu's lines run past the last line, exit code 0", 0},
      {".MENU (*12:A,B*)\r\n 1\r\n 2\r\n.END\r\n.LABEL:A\r\n.END\r\n", "2",
       ":1: ended: no label \"B\" to jump to, exit code 0", 0},
      {".LAUNCH (*cd /tmp;ls*)\r\n", "", ":1: ended by .LAUNCH, exit code 0", 0},
      // Line numbers are the editor's: a continued line, a line longer than
      // the loader's 128 bytes, a jump back.
      {"a&\r\nb\r\n.PAUSE\r\n", "", ":3: waiting for a key", 0},
      {std::string(200, 'x') + "\r\n.PAUSE\r\n", "", ":2: waiting for a key", 0},
      {".GOTO:B\r\n.LABEL:A\r\n.PAUSE\r\n.LABEL:B\r\n.GOBACK:A\r\n", "", ":3: waiting for a key",
       0},
      {".LABEL:A\r\n.GOBACK:A\r\n", "",
       ":2: stopped after 1000 steps without a wait or an end: a loop?", kLoopExit},
  };
  for (const auto& r : kRuns) {
    SCOPED_TRACE(r.bytes + " keys \"" + r.keys + "\"");
    const CommandFile file(r.bytes);
    RunRequest request;
    // The looping case needs this limit to end, and its expected message names the same 1000. The
    // other cases must finish in fewer steps.
    request.max_steps = 1000;
    const RunResult result = run_file(file, r.keys, request);
    EXPECT_EQ(last_message(result, file), r.message);
    EXPECT_EQ(result.exit_code, r.exit_code);
    // An assertion that stops the test, because back() on an empty vector is undefined. Without
    // every_wait a run gives one frame, taken where it stopped.
    ASSERT_EQ(result.frames.size(), 1u);
    EXPECT_EQ(result.frames.back().heading, file.path() + r.message);
  }
}

TEST(SnapshotRun, ReportsShellCommandsAndLaunchesOnStandardError) {
  const CommandFile file(".SHELL (*echo one*)\r\n.LAUNCH (*cd /tmp;ls*)\r\n");
  const RunResult result = run_file(file, "");
  const std::string& f = file.path();
  EXPECT_EQ(result.messages, f + ":1: .SHELL not run (--run-shell runs it): echo one\n" + f +
                                 ":2: .LAUNCH leaves for the shell: cd /tmp; ls\n" + f +
                                 ":2: ended by .LAUNCH, exit code 0\n");
}

// Characters that the page lacks are reported as written, as the shell
// would get them, not as the screen's "?".
TEST(SnapshotRun, ReportsCommandsWithTheCharactersTheFileHolds) {
  const std::string name = "\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82 \xE6\x9D\xB1";
  const CommandFile file(".SHELL (*ls " + name + "*)\n.LAUNCH (*rm " + name + "*)\n");
  const RunResult result = run_file(file, "");
  const std::string& f = file.path();
  EXPECT_EQ(result.messages, f + ":1: .SHELL not run (--run-shell runs it): ls " + name + "\n" + f +
                                 ":2: .LAUNCH leaves for the shell: rm " + name + "\n" + f +
                                 ":2: ended by .LAUNCH, exit code 0\n");
}

TEST(SnapshotRun, RunsShellCommandsWhenAskedAndShowsWhatTheyWrite) {
  const CommandFile file(".SHELL (*printf 'one\\nt\xc3\xa9\xe2\x82\xac'*)\r\n.PAUSE (*!*)\r\n");
  const char* before = std::getenv("COMSPEC");
  const std::string saved = before ? before : "";
  setenv("COMSPEC", "/bin/sh", 1);
  RunRequest request;
  request.run_shell = true;
  const RunResult result = run_file(file, "", request);
  before ? setenv("COMSPEC", saved.c_str(), 1) : unsetenv("COMSPEC");
  // The file is UTF-8, read into code page 437, and its command goes out in
  // UTF-8 again: the euro sign, which the page lacks, as written.
  EXPECT_EQ(result.messages, file.path() +
                                 ":1: .SHELL ran: printf 'one\\nt\xc3\xa9\xe2\x82\xac'\n" +
                                 file.path() + ":2: waiting for a key\n");
  const console::Screen& screen = result.frames.back().screen;
  EXPECT_EQ(row_text(screen, 2).substr(0, 4), "one ");  // the run's first line is empty
  // What the command wrote comes back from Linux: é in code page 437, and
  // "?" for the euro sign.
  EXPECT_EQ(row_text(screen, 3).substr(0, 5), "t\x82?! ");
}

// A UTF-8 file read into the code page of the request, and its frames shown
// in that page's glyphs.
TEST(SnapshotRun, ReadsAndShowsTheCodePageOfTheRequest) {
  const CommandFile file(
      ".LOCATE 2,1 (*\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82*)\n.PAUSE\n");
  RunRequest request;
  request.page = *code_pages::numbered(866);
  const RunResult result = run_file(file, "", request);
  EXPECT_EQ(row_text(result.frames.back().screen, 2).substr(0, 6), "\x8F\xE0\xA8\xA2\xA5\xE2");
  EXPECT_NE(text_format(result.frames, false, true)
                .find("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"),
            std::string::npos);
}

TEST(SnapshotRun, SaysHowManyKeysTheRunEndedBefore) {
  const CommandFile file(".PAUSE\r\n.END\r\n");
  // "a" answers the .PAUSE and .END needs no key, which leaves "b" and "c". The count comes before
  // the closing line, so the end is still told last.
  const RunResult result = run_file(file, "abc");
  EXPECT_EQ(result.messages, "2 keys were not used: the run ended before them\n" + file.path() +
                                 ":2: ended by .END, exit code 0\n");
}

TEST(SnapshotRun, FramesEveryWaitWhenAsked) {
  const CommandFile file(".PAUSE (*first*)\r\n.PAUSE (*second*)\r\n.END\r\n");
  RunRequest request;
  request.every_wait = true;
  // Two keys answer two waits, and the end adds a third frame. Row 2 of the first frame must still
  // read "first" after the run wrote "second" beside it: each frame keeps the screen of its own
  // moment.
  const RunResult result = run_file(file, "ab", request);
  ASSERT_EQ(result.frames.size(), 3u);
  EXPECT_EQ(result.frames[0].heading, file.path() + ":1: waiting for a key");
  EXPECT_EQ(result.frames[1].heading, file.path() + ":2: waiting for a key");
  EXPECT_EQ(result.frames[2].heading, file.path() + ":3: ended by .END, exit code 0");
  EXPECT_EQ(row_text(result.frames[0].screen, 2).substr(0, 6), "first ");
  EXPECT_EQ(row_text(result.frames[1].screen, 2).substr(0, 12), "firstsecond ");

  const RunResult stopped = run_file(file, "a", request);  // the last wait is framed once
  ASSERT_EQ(stopped.frames.size(), 2u);
  EXPECT_EQ(stopped.frames[1].heading, file.path() + ":2: waiting for a key");
}

// What the file holds, quoted in the messages and the headings, never acts
// on the terminal that shows them: UTF-8, every control byte as \xNN.
TEST(SnapshotRun, QuotesTheFileInItsMessagesSafely) {
  const std::string hostile = "\x1b[1A\x1b[2K\x1b]0;owned\x07";
  const CommandFile file(
      ".PAUSE\r\n.SHELL (*echo " + hostile + "*)\r\n.LAUNCH (*ls " + hostile + "*)\r\n",
      "a\x1b[2K\x90.ini");
  RunRequest request;
  request.every_wait = true;
  const RunResult result = run_file(file, " ", request);
  const std::string f = file.dir() + "/a\\x1B[2K\\x90.ini";
  const std::string shown = "\\x1B[1A\\x1B[2K\\x1B]0;owned\\x07";
  EXPECT_EQ(result.messages,
            f + ":2: .SHELL not run (--run-shell runs it): echo " + shown + "\n" + f +
                ":3: .LAUNCH leaves for the shell: ls \\x1B[1A\\x1B[2K\\x1B]0; owned\\x07\n" + f +
                ":3: ended by .LAUNCH, exit code 0\n");
  ASSERT_EQ(result.frames.size(), 2u);
  EXPECT_EQ(result.frames[0].heading, f + ":1: waiting for a key");

  std::string every_byte;
  for (int b = 1; b < 256; ++b)
    if (b != '\r' && b != '\n' && b != 0x1A) every_byte.push_back(static_cast<char>(b));
  const CommandFile jump(".PAUSE\r\n.GOTO:" + every_byte + "\r\n", "\x01\x1b[2K\x7f\x90\xff.ini");
  const RunResult ended = run_file(jump, " ", request);
  ASSERT_EQ(ended.frames.size(), 2u) << ended.messages;
  EXPECT_TRUE(test_support::terminal_safe(ended.messages)) << ended.messages;
  for (const Frame& frame : ended.frames)
    EXPECT_TRUE(test_support::terminal_safe(frame.heading)) << frame.heading;
}

TEST(SnapshotRun, QuotesAUtf8FileInUtf8) {
  const CommandFile file(
      ".GOTO:D\xC3\x89"
      "BUT\n");
  EXPECT_EQ(last_message(run_file(file, ""), file),
            ":1: ended: no label \"D\xC3\x89"
            "BUT\" to jump to, exit code 0");
}

TEST(SnapshotRun, ShowsVeltisAfterTheFileWithTheKeysLeft) {
  const CommandFile file(".LAUNCH\r\n");
  RunRequest request;
  request.veltis = "/0Snapshot title";
  // The file ends at .LAUNCH without taking a key, then the box opens and waits, having none to
  // read. Its closing message carries no file name or line number.
  const RunResult waiting = run_file(file, "", request);
  EXPECT_EQ(waiting.messages, file.path() +
                                  ":1: ended by .LAUNCH, exit code 0\n"
                                  "VELTIS: waiting for a typed line\n");
  const console::Screen& box = waiting.frames.back().screen;
  EXPECT_NE(row_text(box, 11).find("Snapshot title"), std::string::npos) << row_text(box, 11);

  const RunResult ended = run_file(file, "ok\r", request);  // the keys left go to VELTIS
  // Cuts at the last "VELTIS", so the lines told about the file before it don't matter here.
  EXPECT_EQ(ended.messages.substr(ended.messages.rfind("VELTIS")), "VELTIS: ended, exit code 0\n");
  EXPECT_EQ(row_text(ended.frames.back().screen, 11), std::string(80, ' '));  // the box taken away
}

}  // namespace
}  // namespace snap

// The console library on a real terminal, driven through console_probe in a
// pseudo-terminal and seen through libvterm: what the terminal shows, the
// keys the program reads, the modes it leaves, the children it runs and the
// keystrokes it hands to the shell.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "harness/pty_terminal.h"
#include "harness/shell.h"
#include "support/program_output.h"
#include "support/scratch_directory.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const std::string kProbe = BIN_DIR "/console_probe";

// The probe with these operations, over the launch's other settings.
Launch probe(std::vector<std::string> operations, Launch base = {}) {
  base.argv = {kProbe};
  base.argv.insert(base.argv.end(), operations.begin(), operations.end());
  return base;
}

// The parameters of the last control sequence with this final byte in the
// output ("" for one without parameters); nullopt when there is none.
std::optional<std::string> last_csi(const std::string& output, char final) {
  std::optional<std::string> last;
  for (size_t at = output.find("\x1b["); at != std::string::npos;
       at = output.find("\x1b[", at + 1)) {
    size_t end = at + 2;
    while (end < output.size() && output[end] >= 0x30 && output[end] <= 0x3F) ++end;
    if (end < output.size() && output[end] == final) last = output.substr(at + 2, end - at - 2);
  }
  return last;
}

// A directory of its own for each test that needs files.
class ConsoleFiles : public ::testing::Test {
 protected:
  test_support::ScratchDirectory scratch_{"console-e2e"};
  const fs::path dir_ = scratch_.path();
};

// --- Rendering ---

TEST(ConsoleScreen, WriteAtFillsCellsAlongTheRowsAndLeavesTheCursor) {
  PtyTerminal term(probe({"locate",
                          "10",
                          "5",
                          "write",
                          "5",
                          "75",
                          "31",
                          "HelloWorld",
                          "write",
                          "25",
                          "1",
                          "7",
                          std::string(80, '='),
                          "write",
                          "7",
                          "1",
                          "287",
                          "\\r\\n\\xc4",
                          "flush",
                          "sleep",
                          "3000"}));
  ASSERT_TRUE(term.started()) << term.error();
  ASSERT_TRUE(term.wait_for_text(6, "orld")) << term.dump();
  ASSERT_TRUE(term.wait_quiet()) << term.dump();
  EXPECT_EQ(term.screen().text(5, 75, 80), "HelloW");
  EXPECT_EQ(term.screen().text(6, 1, 4), "orld");
  EXPECT_EQ(term.row_text(25), std::string(80, '='));  // nothing scrolled
  EXPECT_EQ(term.row_text(24), "");
  EXPECT_EQ(term.row_text(7), "♪◙─");  // CR and LF are glyphs; 287 is attribute 31
  EXPECT_EQ(term.cell(7, 1).bg.index, 4);
  EXPECT_EQ(term.cursor(), (Position{10, 5}));
  EXPECT_TRUE(term.cursor_visible());
}

struct Look {
  int fg, bg;  // palette indexes, -1 for none
  Rgb fg_rgb, bg_rgb;
  bool bold, blink, reverse;
};

struct ColourCase {
  const char* name;
  std::vector<std::string> env;  // over the harness's
  Look grey, white_on_blue, black_on_grey, blinking_yellow_on_red;
};

constexpr Rgb kBlack{0, 0, 0}, kGrey{0xAA, 0xAA, 0xAA}, kBlue{0, 0, 0xAA}, kWhite{0xFF, 0xFF, 0xFF},
    kRed{0xAA, 0, 0}, kYellow{0xFF, 0xFF, 0x55}, kDefaultFg{240, 240, 240};

const ColourCase kColourCases[] = {
    {"ansi16",
     {},
     {7, 0, kGrey, kBlack, false, false, false},
     {15, 4, kWhite, kBlue, false, false, false},
     {0, 7, kBlack, kGrey, false, false, false},
     {11, 1, kYellow, kRed, false, true, false}},
    {"truecolor",
     {"COLORTERM=truecolor"},
     {-1, -1, kGrey, kBlack, false, false, false},
     {-1, -1, kWhite, kBlue, false, false, false},
     {-1, -1, kBlack, kGrey, false, false, false},
     {-1, -1, kYellow, kRed, false, true, false}},
    {"no_color",
     {"NO_COLOR=1"},
     {-1, -1, kDefaultFg, kBlack, false, false, false},
     {-1, -1, kDefaultFg, kBlack, true, false, false},
     {-1, -1, kDefaultFg, kBlack, false, false, true},
     {-1, -1, kDefaultFg, kBlack, true, true, false}},
};

void expect_look(const Cell& cell, const Look& look) {
  EXPECT_EQ(cell.fg.index, look.fg);
  EXPECT_EQ(cell.bg.index, look.bg);
  EXPECT_EQ(cell.fg.rgb, look.fg_rgb);
  EXPECT_EQ(cell.bg.rgb, look.bg_rgb);
  EXPECT_EQ(cell.bold, look.bold);
  EXPECT_EQ(cell.blink, look.blink);
  EXPECT_EQ(cell.reverse, look.reverse);
}

TEST(ConsoleScreen, ColoursInEachColourMode) {
  for (const ColourCase& c : kColourCases) {
    SCOPED_TRACE(c.name);
    PtyTerminal term(
        probe({"write", "2", "1",   "7", "A",     "write", "2", "2",   "31", "B",    "write",
               "2",     "3", "112", "C", "write", "2",     "4", "206", "D",  "exit", "0"},
              {.env = c.env}));
    ASSERT_TRUE(term.wait_exit()) << term.dump();
    EXPECT_EQ(term.row_text(2), "ABCD");
    expect_look(term.cell(2, 1), c.grey);
    expect_look(term.cell(2, 2), c.white_on_blue);
    expect_look(term.cell(2, 3), c.black_on_grey);
    expect_look(term.cell(2, 4), c.blinking_yellow_on_red);
  }
}

TEST(ConsoleScreen, StreamOutputAndClear) {
  PtyTerminal term(probe({"write", "3", "1", "31", "XXXXXXXXXX", "clear", "out", "ab\\tc", "line",
                          "", "out", "line2\\bZ\\a", "flush", "sleep", "3000"}));
  ASSERT_TRUE(term.wait_for_text(2, "lineZ")) << term.dump();
  ASSERT_TRUE(term.wait_quiet()) << term.dump();
  EXPECT_EQ(term.row_text(1), "ab      c");  // the tab to column 9
  EXPECT_EQ(term.row_text(2), "lineZ");      // backspace moves back, without erasing
  EXPECT_EQ(term.row_text(3), "");           // cleared
  EXPECT_EQ(term.cell(3, 1).bg.index, 0);    // blank in attribute 7: black, not the default
  EXPECT_EQ(term.cell(3, 1).fg.index, 7);
  EXPECT_EQ(term.cursor(), (Position{2, 6}));
  EXPECT_EQ(term.screen().bells(), 1);
}

TEST(ConsoleScreen, StartsBelowTheShellPromptWithoutClearing) {
  PtyTerminal term(probe({"line", "Usage: probe"}, {.prefill = "user$ probe\r\n"}));
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  EXPECT_EQ(term.row_text(1), "user$ probe");
  EXPECT_EQ(term.row_text(2), "Usage: probe");
  EXPECT_EQ(term.cursor(), (Position{3, 1}));
}

TEST(ConsoleScreen, StartingOnTheLastRowTheScreenScrolls) {
  std::string prefill;
  for (int row = 1; row <= 24; ++row) prefill += "r" + std::to_string(row) + "\r\n";
  prefill += "user$ ";
  PtyTerminal term(probe({"line", "out"}, {.prefill = prefill}));
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  EXPECT_EQ(term.row_text(1), "r2");
  EXPECT_EQ(term.row_text(23), "r24");
  EXPECT_EQ(term.row_text(24), "user$ out");
  EXPECT_EQ(term.row_text(25), "");
  EXPECT_EQ(term.cursor(), (Position{25, 1}));
}

TEST(ConsoleScreen, ACursorBelowRow25IsFirstBroughtUpToIt) {
  std::string prefill;
  for (int row = 1; row <= 30; ++row) prefill += "r" + std::to_string(row) + "\r\n";
  PtyTerminal term(probe({"out", "here"}, {.rows = 40, .prefill = prefill}));
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  EXPECT_EQ(term.row_text(24), "r30");
  EXPECT_EQ(term.row_text(25), "here");
  EXPECT_EQ(term.row_text(26), "");
  EXPECT_EQ(term.cursor(), (Position{25, 5}));
}

TEST(ConsoleScreen, OnATallerTerminalScrollingStaysInRows1To25) {
  std::vector<std::string> ops;
  for (int n = 1; n <= 30; ++n) ops.insert(ops.end(), {"line", "n" + std::to_string(n)});
  PtyTerminal term(probe(ops, {.rows = 40, .prefill = "\x1b[30;1Hbelow\x1b[3;1H"}));
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  EXPECT_EQ(term.row_text(1), "n7");
  EXPECT_EQ(term.row_text(24), "n30");
  EXPECT_EQ(term.row_text(25), "");
  for (int row = 26; row <= 40; ++row) EXPECT_EQ(term.row_text(row), row == 30 ? "below" : "");
  EXPECT_EQ(term.cursor(), (Position{25, 1}));
}

TEST(ConsoleScreen, ATerminalThatNeverAnswersIsClearedInRows1To25) {
  PtyTerminal term(probe(
      {"out", "X"},
      {.rows = 30, .prefill = "junk1\r\njunk2\r\n\x1b[28;1Hlow\x1b[3;1H$ ", .answer = false}));
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  EXPECT_EQ(term.row_text(1), "X");
  EXPECT_EQ(term.row_text(2), "");
  EXPECT_EQ(term.row_text(3), "");
  EXPECT_EQ(term.row_text(28), "low");  // below row 25: left alone
  EXPECT_EQ(term.cursor(), (Position{1, 2}));
}

TEST(ConsoleScreen, AResizeRedrawsTheCellsTheProgramWrote) {
  PtyTerminal term(probe(
      {"write", "20", "1", "31", "Low", "write", "1", "1", "31", "Top", "out", "ready", "key"}));
  ASSERT_TRUE(term.wait_for_text("ready")) << term.dump();
  term.resize(10, 80);
  ASSERT_TRUE(term.wait_quiet()) << term.dump();
  term.resize(25, 80);
  ASSERT_TRUE(term.wait_for_text(20, "Low")) << term.dump();
  EXPECT_EQ(term.cell(20, 1).bg.index, 4);
  term.type("q");
  ASSERT_TRUE(term.wait_exit()) << term.dump();
}

// --- Keys ---

struct KeyCase {
  const char* name;
  std::string bytes;  // what the terminal sends
  int code;           // what the program reads
};

const KeyCase kKeyCases[] = {
    {"a", "a", 97},
    {"Enter", "\r", 13},
    {"F1", "\x1bOP", -59},
    {"Up", "\x1b[A", -72},
    {"Shift+F3, not a cursor report", "\x1b[1;2R", -86},
    {"Alt+x", "\x1bx", -45},
    {"lone Esc", "\x1b", 27},
    {"e acute in UTF-8", "\xc3\xa9", 130},
    {"Backspace (the terminal's erase)", "\x7f", 8},
    {"Ctrl+backslash", "\x1c", 28},
    {"Ctrl+S", "\x13", 19},
    {"Ctrl+Q", "\x11", 17},
    {"Ctrl+V", "\x16", 22},
    {"Ctrl+O", "\x0f", 15},
};

TEST(ConsoleKeys, TerminalKeysArriveAsTheirPcCodes) {
  std::vector<std::string> ops = {"line", "ready"};
  for (size_t i = 0; i < std::size(kKeyCases); ++i) ops.push_back("key");
  PtyTerminal term(probe(ops));
  ASSERT_TRUE(term.wait_for_text("ready")) << term.dump();
  int row = 2;  // each key shown on a line of its own
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(term.type(c.bytes));
    const std::string shown = "key " + std::to_string(c.code);
    ASSERT_TRUE(term.wait_for([&] { return term.row_text(row) == shown; })) << term.dump();
    ++row;
  }
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  EXPECT_EQ(term.exit_status(), (ExitStatus{0, 0}));
}

TEST(ConsoleKeys, KeyboardLineInputEchoesAndEdits) {
  PtyTerminal term(probe({"out", "name? ", "input"}));
  ASSERT_TRUE(term.wait_for_text("name?")) << term.dump();
  term.type(
      "abx\x7f"
      "c\r");
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  EXPECT_EQ(term.row_text(1), "name? abc");
  EXPECT_EQ(term.row_text(2), "input [abc]");
}

TEST_F(ConsoleFiles, RedirectedInputGivesItsBytesAsKeysUntilItsEnd) {
  const fs::path in = dir_ / "keys";
  std::ofstream(in, std::ios::binary) << "a\0;\x1b"s;
  PtyTerminal term(
      probe({"key", "key", "key", "key", "line", "not reached"}, {.stdin_path = in.string()}));
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  EXPECT_EQ(term.row_text(1), "key 97");
  EXPECT_EQ(term.row_text(2), "key -59");  // 0 and ';': F1
  EXPECT_EQ(term.row_text(3), "key 27");
  EXPECT_EQ(term.row_text(4), "");
  EXPECT_EQ(term.exit_status(), (ExitStatus{-1, SIGINT}));  // the end of input: as the break key
  EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_at_exit()), "");
}

// A program waiting for a key uses no CPU: it blocks in the kernel.
long cpu_ticks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(all.substr(all.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int n = 3; n <= 15 && fields >> field; ++n) {
    if (n == 14) utime = std::stol(field);
    if (n == 15) stime = std::stol(field);
  }
  return utime + stime;
}

TEST(ConsoleKeys, AWaitingProgramUsesNoCpu) {
  const long ticks_per_second = sysconf(_SC_CLK_TCK);
  for (const char* held : {"", "\x1b"}) {  // nothing typed; an Esc that might start a sequence
    SCOPED_TRACE(held[0] ? "after an Esc" : "idle");
    PtyTerminal term(probe({"out", "ready", "key", "key"}));
    ASSERT_TRUE(term.wait_for_text("ready")) << term.dump();
    term.type(held);
    term.wait_quiet(std::chrono::milliseconds(200));
    const long before = cpu_ticks(term.pid());
    term.wait_quiet(std::chrono::milliseconds(600));
    const long used = cpu_ticks(term.pid()) - before;
    EXPECT_LE(used, ticks_per_second / 20) << "ticks in 600 ms: " << used;
    term.type("ab");
    ASSERT_TRUE(term.wait_exit()) << term.dump();
  }
}

// --- The terminal put back ---

struct EndCase {
  const char* name;
  std::function<void(PtyTerminal&)> end;  // how the program is ended
  ExitStatus status;                      // as the parent sees it
  int kept_row;                           // where the first line stands then
  Position cursor;                        // the cursor left, where the model had it
};

const EndCase kEndCases[] = {
    // The key is shown on a line of its own, which scrolls once more.
    {"exit with code", [](PtyTerminal& t) { t.type("k"); }, {3, 0}, 8, {25, 1}},
    {"Ctrl+C", [](PtyTerminal& t) { t.type("\x03"); }, {-1, SIGINT}, 9, {25, 6}},
    {"SIGTERM", [](PtyTerminal& t) { t.send_signal(SIGTERM); }, {-1, SIGTERM}, 9, {25, 6}},
    {"SIGHUP", [](PtyTerminal& t) { t.send_signal(SIGHUP); }, {-1, SIGHUP}, 9, {25, 6}},
    {"SIGQUIT", [](PtyTerminal& t) { t.send_signal(SIGQUIT); }, {-1, SIGQUIT}, 9, {25, 6}},
};

TEST(ConsoleRestore, ModesSgrRegionAndCursorAreRestoredOnEveryEnd) {
  for (const EndCase& c : kEndCases) {
    SCOPED_TRACE(c.name);
    // A scroll sets the scroll region; the colour is left in the pen.
    PtyTerminal term(
        probe({"write", "10", "1", "31", "Kept", "locate", "25",    "1",   "line", "",
               "write", "10", "1", "78", "X",    "out",    "ready", "key", "exit", "3"}));
    ASSERT_TRUE(term.wait_for_text("ready")) << term.dump();
    EXPECT_EQ(term.modes_now()->c_lflag & (ICANON | ECHO), 0u) << "raw mode while it runs";
    c.end(term);
    const std::optional<ExitStatus> status = term.wait_exit();
    ASSERT_TRUE(status) << term.dump();
    EXPECT_EQ(*status, c.status);
    EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_at_exit()), "");
    EXPECT_EQ(last_csi(term.output(), 'm'), "0");
    EXPECT_EQ(last_csi(term.output(), 'r'), "");
    EXPECT_TRUE(term.cursor_visible());
    EXPECT_EQ(term.row_text(c.kept_row), "Kept");  // the screen stays as it is
    EXPECT_EQ(term.cursor(), c.cursor);
  }
}

TEST(ConsoleRestore, AnUncaughtExceptionRestoresToo) {
  PtyTerminal term(probe({"write", "1", "1", "31", "X", "flush", "throw"}));
  const std::optional<ExitStatus> status = term.wait_exit();
  ASSERT_TRUE(status) << term.dump();
  EXPECT_EQ(*status, (ExitStatus{-1, SIGABRT}));
  EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_at_exit()), "");
  EXPECT_TRUE(term.cursor_visible());
  // One line on standard error (the terminal ends it with CR LF): the
  // program's name and the error's text.
  EXPECT_NE(
      term.output().find("console_probe: stopped by an error it did not handle: probe: thrown\r\n"),
      std::string::npos)
      << term.dump();
}

// --- Standard output redirected ---

TEST_F(ConsoleFiles, RedirectedOutputGetsTheBytesAndLeavesTheScreenAlone) {
  const fs::path out = dir_ / "out";
  PtyTerminal term(probe({"out", "a\\r\\nb\\a\\0\\xff\\tz", "line", "end"},
                         {.stdout_path = out.string(), .prefill = "user$ probe > out\r\n"}));
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  EXPECT_EQ(test_support::file_contents(out), "a\r\nb\a\0\xff\tzend\r\n"s);
  EXPECT_EQ(term.row_text(1), "user$ probe > out");
  EXPECT_EQ(term.row_text(2), "");
  EXPECT_EQ(term.cursor(), (Position{2, 1}));
  EXPECT_EQ(term.screen().bells(), 0);
  EXPECT_EQ(term.exit_status(), (ExitStatus{0, 0}));
}

TEST_F(ConsoleFiles, WriteAtStillDrawsWhenOutputIsRedirected) {
  const fs::path out = dir_ / "out";
  PtyTerminal term(
      probe({"write", "3", "1", "31", "drawn", "out", "filed"}, {.stdout_path = out.string()}));
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  EXPECT_EQ(term.row_text(3), "drawn");
  EXPECT_EQ(test_support::file_contents(out), "filed");
}

// --- Child programs ---

TEST(ConsoleChild, TheChildsOutputShowsAndTheProgramGoesOnFromItsCursor) {
  PtyTerminal term(probe({"write", "5", "1", "31", "menu", "out", "before ", "run",
                          "printf child-output", "out", " after", "exit", "0"},
                         {.env = {"COMSPEC=/bin/sh"}}));
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  EXPECT_EQ(term.row_text(1), "before child-output after");
  EXPECT_EQ(term.row_text(5), "menu");  // not repainted, not lost
}

TEST(ConsoleChild, AnInteractiveInterpreterRunsInCookedModeUntilLeft) {
  PtyTerminal term(
      probe({"run", "", "line", "back", "key"}, {.env = {"COMSPEC=/bin/sh", "PS1=child$ "}}));
  ASSERT_TRUE(term.wait_for_text("child$")) << term.dump();
  EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_now()), "");
  ASSERT_TRUE(term.type_line("echo hi-$((1+1))"));
  ASSERT_TRUE(term.wait_for_text("hi-2")) << term.dump();
  ASSERT_TRUE(term.type_line("exit"));
  ASSERT_TRUE(term.wait_for_text("back")) << term.dump();
  term.type("x");
  ASSERT_TRUE(term.wait_for_text("key 120")) << term.dump();
  ASSERT_TRUE(term.wait_exit()) << term.dump();
}

TEST(ConsoleChild, TheBreakKeyEndsTheChildNotTheProgram) {
  PtyTerminal term(probe({"out", "ready", "run", "sleep 20", "line", "", "line", "back", "key"},
                         {.env = {"COMSPEC=/bin/sh"}}));
  ASSERT_TRUE(term.wait_for_text("ready")) << term.dump();
  term.wait_quiet();
  term.type("\x03");
  ASSERT_TRUE(term.wait_for_text("back", Ms(5000))) << term.dump();
  term.type("x");
  const std::optional<ExitStatus> status = term.wait_exit();
  ASSERT_TRUE(status) << term.dump();
  EXPECT_EQ(*status, (ExitStatus{0, 0}));
}

TEST(ConsoleChild, WithoutAComspecTheSystemShellRunsAndAnEmptyOneRunsNothing) {
  struct Case {
    std::vector<std::string> env;
    std::string_view row1;
  };
  const Case cases[] = {
      {{"COMSPEC"}, "AXB"},                        // /bin/sh, as system(3) runs
      {{"comspec=/bin/false", "COMSPEC"}, "AXB"},  // an entry in another case is none
      {{"COMSPEC="}, "AB"},                        // set empty: command lines are off
      {{"COMSPEC=/nonexistent/sh"}, "AB"},         // cannot start: nothing shown
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.env));
    PtyTerminal term(probe({"out", "A", "run", "printf X", "out", "B"}, {.env = c.env}));
    ASSERT_TRUE(term.wait_exit()) << term.dump();
    EXPECT_EQ(term.row_text(1), c.row1);
  }
}

// --- Keystrokes for the shell ---

TEST(ConsoleQueue, QueuedKeystrokesAreReadByTheShellAfterTheProgram) {
  if (!tiocsti_allowed()) GTEST_SKIP() << "TIOCSTI is switched off (dev.tty.legacy_tiocsti)";
  PtyTerminal term(interactive_bash({.env = {"QUORAL_TYPEAHEAD"}}));
  ASSERT_TRUE(term.started()) << term.error();
  ASSERT_TRUE(type_command(term, kProbe + " queue 'echo queued-$((6*7))\\r' exit 0"))
      << term.dump();
  ASSERT_TRUE(term.wait_for_text("queued-42")) << term.dump();
  EXPECT_TRUE(term.screen().find_text("e2e$ echo queued-$((6*7))")) << term.dump();
  ASSERT_TRUE(wait_for_prompt(term)) << term.dump();
}

TEST_F(ConsoleFiles, ATextTooLongForTheTerminalIsRefusedWhole) {
  if (!tiocsti_allowed()) GTEST_SKIP() << "TIOCSTI is switched off (dev.tty.legacy_tiocsti)";
  const fs::path err = dir_ / "err";
  PtyTerminal term(probe({"queue", std::string(4096, 'a'), "exit", "0"},
                         {.env = {"QUORAL_TYPEAHEAD"}, .stderr_path = err.string()}));
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  EXPECT_EQ(term.exit_status(), (ExitStatus{0, 0}));
  const std::string line = test_support::file_contents(err);
  EXPECT_NE(line.find("could not be handed to the shell"), std::string::npos) << line;
  EXPECT_NE(line.find("quoral.sh"), std::string::npos) << line;
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
}

TEST_F(ConsoleFiles, WithTheShellIntegrationTheLinesGoToItsFile) {
  const fs::path file = dir_ / "typeahead";
  std::ofstream(file) << "old content, replaced\n";
  PtyTerminal term(probe({"queue", "cd /tmp\\rDIR\\r\\0;ls -l", "exit", "0"},
                         {.env = {"QUORAL_TYPEAHEAD=" + file.string()}}));
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  EXPECT_EQ(test_support::file_contents(file), "cd /tmp\nDIR\nls -l");
}

// --- Without a controlling terminal ---

// Runs the probe in a session of its own with no terminal at all, standard
// input from a file, the other two streams into files.
test_support::ProgramOutput run_detached(const fs::path& dir,
                                         const std::vector<std::string>& operations,
                                         const std::string& input) {
  const fs::path in = dir / "in";
  std::ofstream(in, std::ios::binary) << input;
  test_support::ProgramRun run;
  run.program = kProbe;
  run.args = operations;
  run.input = in.string();
  run.env = std::vector<std::string>{"PATH=/usr/bin:/bin"};
  return test_support::run_program(run);
}

TEST_F(ConsoleFiles, HeadlessTheModelIsKeptAndNothingIsDrawn) {
  const test_support::ProgramOutput run = run_detached(
      dir_, {"write", "2", "1", "31", "\\xc4", "read", "2", "1", "key", "out", "x", "exit", "5"},
      "q");
  EXPECT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 5);
  EXPECT_EQ(run.output, "cell 196\r\nkey 113\r\nx");
  EXPECT_EQ(run.errors, "");
}

TEST_F(ConsoleFiles, HeadlessQueuedKeystrokesCannotBeHandedOver) {
  const test_support::ProgramOutput run = run_detached(dir_, {"queue", "DIR\\r", "exit", "0"}, "");
  EXPECT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 0);
  EXPECT_NE(run.errors.find("console_probe: the keystrokes could not be handed to the shell"),
            std::string::npos)
      << run.errors;
}

TEST_F(ConsoleFiles, HeadlessTheEndOfInputEndsAKeyWaitAsTheBreakKey) {
  const test_support::ProgramOutput run = run_detached(dir_, {"key", "key"}, "z");
  EXPECT_EQ(run.output, "key 122\r\n");
  EXPECT_TRUE(WIFSIGNALED(run.status));
  EXPECT_EQ(WTERMSIG(run.status), SIGINT);
}

}  // namespace
}  // namespace e2e

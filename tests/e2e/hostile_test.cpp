// QUORAL and VELTIS against hostile input and faults around them: binary and
// huge command files, files that are no files or cannot be read, keys in
// bursts and cut inside their sequences, tiny and huge terminals and resizes,
// outputs that take nothing, no terminal at all, children that misbehave and
// signals at every wait. Each run must end as expected, write nothing outside
// its 80 x 25 screen and leave the terminal in the modes it found.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "harness/pty_terminal.h"
#include "program_run.h"
#include "support/program_output.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr Ms kLong{60000};  // for the huge files, under the sanitizers on a busy machine
constexpr int kLines = 1000000;

// --- Fixtures, made at test time ---

std::string crlf_lines(std::initializer_list<std::string_view> lines) {
  std::string bytes;
  for (std::string_view line : lines) (bytes += line) += "\r\n";
  return bytes;
}

// Lines of every byte value but CR and ^Z (which end a line) and the NULs
// of the PC's zero bytes among them; each starts with "b", so no line is a
// command, and none ends with the joining "&".
std::string binary_lines() {
  std::string bytes;
  for (int first = 0; first < 256; first += 64) {
    std::string line = "b";
    for (int c = first; c < first + 64; ++c)
      if (c != 13 && c != 26) line.push_back(static_cast<char>(c));
    line += "\0\0z"s;
    bytes += line + "\r\n";
  }
  return bytes;
}

// Its first line end is the LF among the bytes, with no CR before it: the
// file is read at LF, and that LF ends a line of its own.
std::string binary_lines_output() {
  std::string out = "\r\n" + binary_lines();
  out.insert(out.find('\n', 2), "\r");
  return out;
}

std::string numbered_lines(int count) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(count) * 16);
  for (int i = 1; i <= count; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  return bytes;
}

// What stream output makes of a file of text lines: the opening empty line,
// then each line with CR LF.
std::string as_output(const std::string& crlf_text) {
  return "\r\n" + crlf_text;
}

const std::string kMegabyteLine(1 << 20, 'x');

// The loader cuts a line without a CR after 128 bytes.
std::string megabyte_line_output() {
  std::string out = "\r\n";
  for (size_t i = 0; i < kMegabyteLine.size(); i += 128) out += std::string(128, 'x') + "\r\n";
  return out;
}

const std::string kUsage =
    "QUORAL 1.0 - menu and script interpreter\r\n\r\nSyntax:  QUORAL filename\r\n"
    "where filename is name of command file.\r\n\r\nDefault filename is QUORAL.INI.\r\n";

// --- The screen beyond 80 x 25 ---

// A terminal larger than the screen, its rows below row 25 filled with a
// mark before the program starts, the cursor left at the top.
constexpr int kRoomyRows = 30, kRoomyCols = 100;

std::string marked_rows_below(int rows, int cols) {
  std::string bytes;
  for (int row = 26; row <= rows; ++row)
    bytes += "\x1b[" + std::to_string(row) + ";1H" + std::string(static_cast<size_t>(cols), '#');
  return bytes + "\x1b[H";
}

// The first cell outside the 80 x 25 screen that is neither as it was
// (marks below row 25, blanks right of column 80) nor erased in the
// terminal's default colours, as a screen clear leaves it. "" when all are.
std::string outside_mismatch(const PtyTerminal& term) {
  const Emulator& screen = term.screen();
  for (int row = 1; row <= screen.rows(); ++row) {
    for (int col = 1; col <= screen.cols(); ++col) {
      if (row <= 25 && col <= 80) continue;
      const char32_t expected = row > 25 ? U'#' : U' ';
      const Cell cell = term.cell(row, col);
      const bool kept = cell.glyph == expected, erased = cell.glyph == U' ';
      if ((!kept && !erased) || !cell.bg.is_default)
        return "(" + std::to_string(row) + "," + std::to_string(col) + ") changed\n" + term.dump();
    }
  }
  return "";
}

// After every run in a terminal: the modes it found, nothing outside.
void expect_terminal_whole(const PtyTerminal& term) {
  ASSERT_TRUE(term.modes_at_exit()) << term.dump();
  EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_at_exit()), "");
  EXPECT_TRUE(term.cursor_visible());
  EXPECT_EQ(outside_mismatch(term), "");
}

class Hostile : public ProgramFiles {
 public:
  using ProgramFiles::write_bytes;
  using ProgramFiles::write_lines;
  const fs::path& dir() const { return dir_; }

 protected:
  // QUORAL with this command-line argument in the roomy terminal.
  Launch roomy(const std::string& argument, Launch base = {}) const {
    base.rows = kRoomyRows, base.cols = kRoomyCols;
    base.prefill = marked_rows_below(kRoomyRows, kRoomyCols);
    return quoral(argument, base);
  }
};

// --- Hostile command files and faults, in a terminal ---

struct TerminalCase {
  const char* name;
  // Makes what the run needs in the directory; gives the argument for QUORAL.
  std::function<std::string(Hostile&, const fs::path&)> setup;
  // Done while the program runs, once it has started.
  std::function<void(PtyTerminal&, const fs::path&)> act;
  ExitStatus status;        // as the parent sees it
  const char* shown;        // on the screen at the end ("" for nothing to look for)
  const char* stdout_path;  // where standard output goes; "" for the terminal
};

void no_act(PtyTerminal&, const fs::path&) {}

void wait_then_type(PtyTerminal& t, std::string_view text, std::string_view keys) {
  EXPECT_TRUE(t.wait_for_text(text)) << t.dump();
  EXPECT_TRUE(t.type(keys));
}

const TerminalCase kTerminalCases[] = {
    {"binary file",
     [](Hostile& h, const fs::path&) {
       return h.write_bytes("bin", binary_lines() + ".GOTO:NOWHERE");
     },
     no_act,
     {0, 0},
     "z",
     ""},
    {"one-megabyte line",
     [](Hostile& h, const fs::path&) {
       return h.write_bytes("long", kMegabyteLine + "\r\nend\r\n.GOTO:NOWHERE");
     },
     no_act,
     {0, 0},
     "end",
     ""},
    {"label search over a million lines",
     [](Hostile& h, const fs::path&) {
       return h.write_bytes("huge", ".GOTO:LAST\r\n" + numbered_lines(kLines) +
                                        crlf_lines({".LABEL:LAST", "found it", ".GOTO:NOWHERE"}));
     },
     no_act,
     {0, 0},
     "found it",
     ""},
    {"label missing from a million lines",
     [](Hostile& h, const fs::path&) {
       return h.write_bytes("huge",
                            crlf_lines({"start", ".GOBACK:MISSING"}) + numbered_lines(kLines));
     },
     no_act,
     {0, 0},
     "start",
     ""},
    {"directory as the command file",
     [](Hostile&, const fs::path& dir) {
       fs::create_directory(dir / "sub.ini");
       return "sub.ini"s;
     },
     no_act,
     {0, 0},
     "Syntax:  QUORAL filename",
     ""},
    {"file whose reads fail",
     [](Hostile&, const fs::path&) { return "/proc/self/mem"s; },
     no_act,
     {0, 0},
     "",
     ""},
    {"file removed while it runs",
     [](Hostile& h, const fs::path&) {
       return h.write_lines("gone.ini", {".PAUSE", ".GOTO:L", "skipped", ".LABEL:L", "still here",
                                         ".GOBACK:L2", ".LABEL:L2", "and back", ".GOTO:NOWHERE"});
     },
     [](PtyTerminal& t, const fs::path& dir) {
       EXPECT_TRUE(t.wait_for_text("Press Enter")) << t.dump();
       fs::remove(dir / "gone.ini");
       EXPECT_TRUE(t.type("x"));
     },
     {0, 0},
     "and back",
     ""},
    {"Up cut into three reads at a pause",
     [](Hostile& h, const fs::path&) {
       return h.write_lines("keys.ini", {".PAUSE", "went on", ".GOTO:NOWHERE"});
     },
     [](PtyTerminal& t, const fs::path&) {
       EXPECT_TRUE(t.wait_for_text("Press Enter")) << t.dump();
       t.wait_quiet(Ms(100));
       // An Esc alone would end the run. The parts come well inside the Esc
       // wait, so that a busy machine still joins them; a millisecond apart
       // is enough for the program to read each on its own.
       for (const char* part : {"\x1b", "[", "A"}) {
         EXPECT_TRUE(t.type(part));
         std::this_thread::sleep_for(Ms(1));
       }
     },
     {0, 0},
     "went on",
     ""},
    // The Esc wait runs while the program runs: a stop between the halves of
    // an Up, whether the rest comes during the stop or just after it, does
    // not make it Esc (which would end the run here).
    {"Up cut by a stop, the rest during it",
     [](Hostile& h, const fs::path&) {
       return h.write_lines("keys.ini", {".PAUSE", "went on", ".GOTO:NOWHERE"});
     },
     [](PtyTerminal& t, const fs::path&) {
       EXPECT_TRUE(t.wait_for_text("Press Enter")) << t.dump();
       t.wait_quiet(Ms(100));
       EXPECT_TRUE(t.type("\x1b"));
       std::this_thread::sleep_for(Ms(2));
       t.send_signal(SIGSTOP);
       EXPECT_TRUE(t.type("[A"));
       std::this_thread::sleep_for(Ms(100));
       t.send_signal(SIGCONT);
     },
     {0, 0},
     "went on",
     ""},
    {"Up cut by a stop, the rest after it",
     [](Hostile& h, const fs::path&) {
       return h.write_lines("keys.ini", {".PAUSE", "went on", ".GOTO:NOWHERE"});
     },
     [](PtyTerminal& t, const fs::path&) {
       EXPECT_TRUE(t.wait_for_text("Press Enter")) << t.dump();
       t.wait_quiet(Ms(100));
       EXPECT_TRUE(t.type("\x1b"));
       std::this_thread::sleep_for(Ms(2));
       t.send_signal(SIGSTOP);
       std::this_thread::sleep_for(Ms(100));
       t.send_signal(SIGCONT);
       EXPECT_TRUE(t.type("[A"));
     },
     {0, 0},
     "went on",
     ""},
    {"a burst of keys at a menu",
     [](Hostile& h, const fs::path&) {
       return h.write_lines("menu.ini", {".MENU BORDER (*12:ONE,TWO*)", " 1 one", " 2 two", ".END",
                                         ".LABEL:TWO", "chose two", ".GOTO:NOWHERE"});
     },
     [](PtyTerminal& t, const fs::path&) {
       std::string burst(300, 'z');
       for (int i = 0; i < 50; ++i) burst += "\x1b[A\x1bOP\x1b[1;5C\xc3\xa9";
       wait_then_type(t, "Enter Choice:", burst + "2");
     },
     {0, 0},
     "chose two",
     ""},
    {"standard output to a full disk",
     [](Hostile& h, const fs::path&) {
       return h.write_lines("full.ini", {"text", ".LOCATE 3,3", ".PAUSE", "more", ".GOTO:NOWHERE"});
     },
     [](PtyTerminal& t, const fs::path&) {
       t.wait_quiet();
       EXPECT_TRUE(t.type("x"));
     },
     {0, 0},
     "",
     "/dev/full"},
    {"a child that is killed",
     [](Hostile& h, const fs::path&) {
       return h.write_lines("kill.ini",
                            {".SHELL (*kill -KILL $$*)", "after the child", ".GOTO:NOWHERE"});
     },
     no_act,
     {0, 0},
     "after the child",
     ""},
    {"a child that leaves raw mode",
     [](Hostile& h, const fs::path&) {
       return h.write_lines(
           "raw.ini", {".SHELL (*stty raw -echo*)", ".PAUSE", "after the child", ".GOTO:NOWHERE"});
     },
     [](PtyTerminal& t, const fs::path&) { wait_then_type(t, "Press Enter", "x"); },
     {0, 0},
     "after the child",
     ""},
};

TEST_F(Hostile, EachRunEndsAsExpectedAndLeavesTheTerminalWhole) {
  for (const TerminalCase& c : kTerminalCases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = dir_ / std::to_string(&c - kTerminalCases);
    fs::create_directories(dir);
    const fs::path kept = dir_;
    dir_ = dir;  // the case's files in a directory of its own
    const std::string argument = c.setup(*this, dir);
    const Launch launch =
        roomy(argument, {.env = {"COMSPEC=/bin/sh"}, .stdout_path = c.stdout_path});
    dir_ = kept;
    PtyTerminal term(launch);
    ASSERT_TRUE(term.started()) << term.error();
    c.act(term, dir);
    const std::optional<ExitStatus> end = term.wait_exit(kLong);
    ASSERT_TRUE(end) << term.dump();
    EXPECT_EQ(*end, c.status);
    if (*c.shown) {
      EXPECT_TRUE(term.screen().find_text(c.shown)) << term.dump();
    }
    expect_terminal_whole(term);
  }
}

// --- Odd files named by the environment ---

struct EnvironmentCase {
  const char* name;
  // Makes the odd file in the directory; gives the environment entries that
  // name it.
  std::function<std::vector<std::string>(const fs::path&)> setup;
  bool veltis;  // VELTIS with a title, else QUORAL on a file that launches a command
};

std::vector<std::string> terminfo_entry_is(const fs::path& dir, const char* variable,
                                           const std::function<void(const fs::path&)> make) {
  const fs::path tree = dir / "terminfo";
  fs::create_directories(tree / "x");
  make(tree / "x" / "xterm-256color");
  return {std::string(variable) + "=" + tree.string()};
}

void make_fifo(const fs::path& path) {
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
}

void link_to_tty(const fs::path& path) {
  fs::create_symlink("/dev/tty", path);
}

const EnvironmentCase kEnvironmentCases[] = {
    {"terminfo entry a FIFO in TERMINFO",
     [](const fs::path& d) { return terminfo_entry_is(d, "TERMINFO", make_fifo); }, true},
    {"terminfo entry a FIFO in TERMINFO_DIRS",
     [](const fs::path& d) { return terminfo_entry_is(d, "TERMINFO_DIRS", make_fifo); }, false},
    {"terminfo entry a link to the terminal in TERMINFO",
     [](const fs::path& d) { return terminfo_entry_is(d, "TERMINFO", link_to_tty); }, false},
    {"terminfo entry a link to the terminal in ~/.terminfo",
     [](const fs::path& d) {
       fs::create_directories(d / ".terminfo" / "x");
       link_to_tty(d / ".terminfo" / "x" / "xterm-256color");
       return std::vector<std::string>{"HOME=" + d.string()};
     },
     true},
    {"hand-off file a FIFO with no reader",
     [](const fs::path& d) {
       make_fifo(d / "handoff");
       return std::vector<std::string>{"QUORAL_TYPEAHEAD=" + (d / "handoff").string()};
     },
     false},
};

// The program draws at once, takes its keys and ends: no open of what the
// environment names may wait, nor read what the user types.
TEST_F(Hostile, OddFilesInTheEnvironmentNeitherHangNorTakeKeys) {
  for (const EnvironmentCase& c : kEnvironmentCases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = dir_ / std::to_string(&c - kEnvironmentCases);
    fs::create_directories(dir);
    Launch launch{.env = c.setup(dir), .cwd = dir.string(), .stderr_path = (dir / "err").string()};
    if (c.veltis) {
      launch.argv = {kVeltis, "/0A odd title"};
    } else {
      std::ofstream(dir / "odd.ini") << ".PAUSE\r\n.LAUNCH (*true*)\r\n";
      launch.argv = {kQuoral, "odd.ini"};
    }
    PtyTerminal term(launch);
    ASSERT_TRUE(term.started()) << term.error();
    EXPECT_TRUE(term.wait_for_text(c.veltis ? "odd title" : "Press Enter")) << term.dump();
    EXPECT_TRUE(term.type("\r"));
    const std::optional<ExitStatus> end = term.wait_exit();
    ASSERT_TRUE(end) << term.dump();
    EXPECT_EQ(*end, (ExitStatus{0, 0}));
    EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_at_exit()), "");
  }
}

// Under a file-size limit the hand-off file cannot take the lines: it keeps
// what it held, never a cut text, and the run ends as it would have.
TEST_F(Hostile, AHandOffThatCannotBeWrittenWholeIsNotWrittenAtAll) {
  const std::string handoff = write_bytes("handoff", "old\n");
  const std::string file =
      write_lines("launch.ini", {".LAUNCH (*cd /a/directory/with/a/long/name;ls*)"});
  PtyTerminal term({.argv = {"prlimit", "--fsize=20", kQuoral, file},
                    .env = {"QUORAL_TYPEAHEAD=" + handoff},
                    .cwd = dir_.string(),
                    .stderr_path = (dir_ / "err").string()});
  ASSERT_TRUE(term.started()) << term.error();
  const std::optional<ExitStatus> end = term.wait_exit();
  ASSERT_TRUE(end) << term.dump();
  EXPECT_EQ(*end, (ExitStatus{0, 0}));
  EXPECT_EQ(read("handoff"), "old\n");
}

// A storm of signals while the start waits for a terminal that does not
// answer: the wait still ends at its deadline, and the program draws.
TEST_F(Hostile, ASignalStormDoesNotStretchTheStartsWait) {
  PtyTerminal term(quoral(write_lines("storm.ini", {"shown", ".PAUSE"}), {.answer = false}));
  ASSERT_TRUE(term.started()) << term.error();
  std::atomic<bool> done = false;
  const pid_t pid = term.pid();
  std::thread storm([&] {
    for (int i = 0; i < 200 && !done; ++i) {  // 4 s of resizes, one every 20 ms
      kill(pid, SIGWINCH);
      std::this_thread::sleep_for(Ms(20));
    }
  });
  // Each resize redraws, so the output never goes quiet for a wait that
  // looks for a whole frame: the screen is read as it comes.
  const auto start = std::chrono::steady_clock::now();
  bool drawn = false;
  while (!drawn && std::chrono::steady_clock::now() - start < Ms(6000)) {
    term.pump(Ms(10));
    drawn = term.screen().find_text("Press Enter").has_value();
  }
  const auto waited = std::chrono::steady_clock::now() - start;
  done = true;
  storm.join();
  ASSERT_TRUE(drawn) << term.dump();
  EXPECT_LT(waited, Ms(2500)) << "the start's wait of 0.5 s took longer than the storm's half";
  EXPECT_TRUE(term.type("x"));
  ASSERT_TRUE(term.wait_exit()) << term.dump();
}

// The terminal's signal characters among launched keystrokes that are
// pushed into its input reach the shell as bytes: none ends the program.
TEST_F(Hostile, SignalCharactersPushedAsKeystrokesSignalNobody) {
  for (const char* key : {"\x03", "\x1a", "\x1c"}) {
    SCOPED_TRACE(static_cast<int>(*key));
    const std::string file = write_bytes("keys.ini", ".LAUNCH (*a"s + key + "b*)\r\n");
    const fs::path err = dir_ / "err";
    PtyTerminal term(quoral(file, {.env = {"QUORAL_TYPEAHEAD"}, .stderr_path = err.string()}));
    ASSERT_TRUE(term.started()) << term.error();
    const std::optional<ExitStatus> end = term.wait_exit();
    ASSERT_TRUE(end) << term.dump();
    std::ifstream said(err);
    if (std::string(std::istreambuf_iterator<char>(said), {}).find("could not be handed") !=
        std::string::npos)
      GTEST_SKIP() << "the kernel refused TIOCSTI";
    EXPECT_EQ(*end, (ExitStatus{0, 0}));
    EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_at_exit()), "");
  }
}

// --- A terminal that lies ---

// Replies to the start's cursor query beyond any window: the program places
// its cursor inside the terminal, writes no more than a screenful and goes
// on as usual.
TEST_F(Hostile, ACursorReportBeyondTheWindowIsTakenInsideIt) {
  const char* const replies[] = {
      "\x1b[99999;1R\x1b[?62;22c",
      "\x1b[2147483647;1R\x1b[?62;22c",
      "\x1b[3;99999R\x1b[?62;22c",
      "\x1b[2147483647;2147483647R\x1b[?62;22c",
  };
  const std::string file = write_lines("lie.ini", {"shown", ".PAUSE", ".GOTO:NOWHERE"});
  for (const char* reply : replies) {
    SCOPED_TRACE(testing::PrintToString(std::string(reply)));
    PtyTerminal term(quoral(file, {.answer = false}));
    ASSERT_TRUE(term.wait_for([&] { return term.output().find("\x1b[c") != std::string::npos; }))
        << term.dump();
    EXPECT_TRUE(term.type(reply));
    ASSERT_TRUE(term.wait_for_text("Press Enter")) << term.dump();
    EXPECT_TRUE(term.screen().find_text("shown")) << term.dump();
    EXPECT_TRUE(term.type("x"));
    const std::optional<ExitStatus> end = term.wait_exit();
    ASSERT_TRUE(end) << term.dump();
    EXPECT_EQ(*end, (ExitStatus{0, 0}));
    EXPECT_LT(term.output().size(), 8192u);
    EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_at_exit()), "");
  }
}

// The answers to the start's query that come after its wait: read as
// the answers they are, never as keys (CSI 1;1R is F3) at a pause.
TEST_F(Hostile, ALateAnswerIsNoKey) {
  const std::string file =
      write_lines("late.ini", {".PAUSE", "went on", ".PAUSE", ".GOTO:NOWHERE"});
  for (const char* reply : {"\x1b[1;1R\x1b[?62;22c", "\x1b[7;12R\x1b[?1;2c"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(reply)));
    PtyTerminal term(quoral(file, {.answer = false}));
    ASSERT_TRUE(term.wait_for_text("Press Enter")) << term.dump();  // after the wait gave up
    const std::string_view bytes(reply);
    const size_t cut = bytes.find('R') - 1;  // in two reads, a moment apart
    EXPECT_TRUE(term.type(bytes.substr(0, cut)));
    term.wait_quiet(Ms(30));
    EXPECT_TRUE(term.type(bytes.substr(cut)));
    term.wait_quiet(Ms(300));
    EXPECT_FALSE(term.screen().find_text("went on")) << "the answer passed the pause\n"
                                                     << term.dump();
    EXPECT_TRUE(term.type("x"));
    EXPECT_TRUE(term.wait_for_text("went on")) << term.dump();
    EXPECT_TRUE(term.type("x"));
    ASSERT_TRUE(term.wait_exit()) << term.dump();
  }
}

// An answer that comes as the run ends is waited for, a short time, so
// that none of it is left in the terminal's input for the shell.
TEST_F(Hostile, ALateAnswerIsNotLeftForTheShell) {
  const std::string file = write_lines("late.ini", {".PAUSE", ".GOTO:NOWHERE"});
  PtyTerminal term({.argv = {"sh", "-c",
                             kQuoral + " " + file +
                                 "; stty -icanon -echo min 0 time 5; "
                                 "left=$(dd bs=64 count=1 2>/dev/null | od -An -c); stty sane; "
                                 "echo \"left=[$left]\""},
                    .answer = false});
  ASSERT_TRUE(term.wait_for_text("Press Enter")) << term.dump();
  EXPECT_TRUE(term.type("x"));
  std::this_thread::sleep_for(Ms(20));
  EXPECT_TRUE(term.type("\x1b[7;1R\x1b[?62;22c"));
  ASSERT_TRUE(term.wait_for_text("left=")) << term.dump();
  EXPECT_TRUE(term.screen().find_text("left=[]")) << term.dump();
  ASSERT_TRUE(term.wait_exit()) << term.dump();
}

// As root every file can be read, whatever its mode bits say.
TEST_F(Hostile, AnUnreadableFileRunsAsAnEmptyOne) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads a file of mode 000";
  const std::string file = write_lines("locked.ini", {"secret"});
  chmod(file.c_str(), 0);
  PtyTerminal term(roomy("locked.ini"));
  const std::optional<ExitStatus> end = term.wait_exit();
  ASSERT_TRUE(end) << term.dump();
  EXPECT_EQ(*end, (ExitStatus{0, 0}));
  EXPECT_FALSE(term.screen().find_text("secret"));
  expect_terminal_whole(term);
}

// --- Signals at each wait ---

struct SignalPlace {
  const char* name;
  std::initializer_list<std::string_view> lines;  // the command file
  const char* waiting;                            // shown once it waits there
};

const SignalPlace kSignalPlaces[] = {
    {"menu",
     {".MENU BORDER (*1:ONE*)", " 1 one", ".END", ".LABEL:ONE", "after", ".GOTO:NOWHERE"},
     "Enter Choice:"},
    {"pause", {".PAUSE", "after", ".GOTO:NOWHERE"}, "Press Enter"},
    {"child", {".SHELL (*echo child-ready; read line*)", "after", ".GOTO:NOWHERE"}, "child-ready"},
};

TEST_F(Hostile, TermHupAndQuitEndTheRunAndGiveTheTerminalBack) {
  for (const SignalPlace& place : kSignalPlaces) {
    for (int sig : {SIGTERM, SIGHUP, SIGQUIT}) {
      SCOPED_TRACE(std::string(place.name) + " " + strsignal(sig));
      PtyTerminal term(roomy(write_lines("signal.ini", place.lines), {.env = {"COMSPEC=/bin/sh"}}));
      ASSERT_TRUE(term.wait_for_text(place.waiting)) << term.dump();
      term.wait_quiet(Ms(100));
      term.send_signal(sig);
      // While a child runs the program ignores the quit signal, as system(3)
      // does; the run goes on once the child ends.
      const bool goes_on = sig == SIGQUIT && std::string(place.name) == "child";
      if (goes_on) {
        term.wait_quiet(Ms(200));
        EXPECT_TRUE(term.type("\r"));
        EXPECT_TRUE(term.wait_for_text("after")) << term.dump();
      }
      const std::optional<ExitStatus> end = term.wait_exit();
      ASSERT_TRUE(end) << term.dump();
      EXPECT_EQ(*end, (goes_on ? ExitStatus{0, 0} : ExitStatus{-1, sig}));
      expect_terminal_whole(term);
    }
  }
}

// Every signal whose default action ends the process gives the terminal
// back first, the real-time ones included.
TEST_F(Hostile, EveryEndingSignalGivesTheTerminalBack) {
  std::vector<int> signals = {SIGPWR, SIGIO, SIGSTKFLT, SIGTRAP, SIGUSR1, SIGALRM};
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) signals.push_back(sig);
  const std::string file = write_lines("signal.ini", kSignalPlaces[0].lines);
  for (int sig : signals) {
    SCOPED_TRACE(std::to_string(sig) + " " + strsignal(sig));
    PtyTerminal term(quoral(file));
    ASSERT_TRUE(term.wait_for_text("Enter Choice:")) << term.dump();
    term.send_signal(sig);
    const std::optional<ExitStatus> end = term.wait_exit();
    ASSERT_TRUE(end) << term.dump();
    EXPECT_EQ(*end, (ExitStatus{-1, sig}));
    EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_at_exit()), "");
  }
}

// Whether the process has ended (a zombie not yet reaped): read without
// touching its terminal.
bool has_ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const size_t paren = line.rfind(')');
  return paren == std::string::npos || (paren + 2 < line.size() && line[paren + 2] == 'Z');
}

// A terminal that has stopped reading, its buffer full: an ending signal
// still ends the program in a bounded time, its modes put back.
TEST_F(Hostile, AnEndingSignalEndsAProgramWhoseTerminalStoppedReading) {
  // Two screens in turn, each of them all new cells.
  std::string screens = ".LABEL:A\r\n";
  for (const char first : {'a', 'A'}) {
    screens += ".CLS\r\n";
    for (int i = 0; i < 20; ++i) screens += std::string(70, static_cast<char>(first + i)) + "\r\n";
    screens += ".PAUSE\r\n";
  }
  const std::string file = write_bytes("flood.ini", screens + ".GOBACK:A\r\n");
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    PtyTerminal term(quoral(file));
    ASSERT_TRUE(term.wait_for_text("Press Enter")) << term.dump();
    // A screenful for each key, one key at a time, none of it read: the
    // program is soon blocked in a write.
    for (int i = 0; i < 200; ++i) {
      EXPECT_TRUE(term.type("x"));
      std::this_thread::sleep_for(Ms(3));
    }
    term.send_signal(sig);
    const auto sent = std::chrono::steady_clock::now();
    while (!has_ended(term.pid()) && std::chrono::steady_clock::now() - sent < Ms(3000))
      std::this_thread::sleep_for(Ms(10));
    EXPECT_TRUE(has_ended(term.pid())) << "still blocked after 3 s";
    const std::optional<ExitStatus> end = term.wait_exit();
    ASSERT_TRUE(end) << term.dump();
    EXPECT_EQ(*end, (ExitStatus{-1, sig}));
    EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_at_exit()), "");
  }
}

// The signals a program starts with, as its parent left them: the ending
// signals are unblocked, and the break key is the program's own, however
// SIGINT was disposed of; an ignored SIGHUP (nohup) stays ignored.
struct InheritedCase {
  const char* name;
  std::vector<int> ignored, blocked;
  bool veltis;  // VELTIS's line; else a QUORAL file of these lines
  std::initializer_list<std::string_view> lines;
  const char* waiting;  // shown once it waits
  int sig;              // sent; 0 to type Ctrl+C
  ExitStatus status;
};

const std::initializer_list<std::string_view> kMenu = kSignalPlaces[0].lines;
const std::initializer_list<std::string_view> kPause = kSignalPlaces[1].lines;

const InheritedCase kInheritedCases[] = {
    {"SIGINT and SIGTERM blocked, SIGTERM",
     {},
     {SIGINT, SIGTERM},
     false,
     kMenu,
     "Enter Choice:",
     SIGTERM,
     {-1, SIGTERM}},
    {"SIGINT and SIGTERM blocked, Ctrl+C",
     {},
     {SIGINT, SIGTERM},
     false,
     kMenu,
     "Enter Choice:",
     0,
     {-1, SIGINT}},
    {"SIGINT ignored, Ctrl+C at a menu",
     {SIGINT},
     {},
     false,
     kMenu,
     "Enter Choice:",
     0,
     {-1, SIGINT}},
    {"SIGINT ignored, Ctrl+C at a pause",
     {SIGINT},
     {},
     false,
     kPause,
     "Press Enter",
     0,
     {-1, SIGINT}},
    {"SIGINT ignored, Ctrl+C at VELTIS's line", {SIGINT}, {}, true, {}, "title", 0, {-1, SIGINT}},
    {"SIGHUP ignored stays ignored", {SIGHUP}, {}, false, kMenu, "Enter Choice:", SIGHUP, {0, 0}},
};

TEST_F(Hostile, InheritedSignalStateLeavesTheBreakKeyAndTheEndingSignalsWorking) {
  for (const InheritedCase& c : kInheritedCases) {
    SCOPED_TRACE(c.name);
    Launch launch{.ignored = c.ignored, .blocked = c.blocked};
    if (c.veltis)
      launch.argv = {kVeltis, "/0A title"};
    else
      launch = quoral(write_lines("inherited.ini", c.lines), launch);
    PtyTerminal term(launch);
    ASSERT_TRUE(term.wait_for_text(c.waiting)) << term.dump();
    term.wait_quiet(Ms(100));
    if (c.sig != 0)
      term.send_signal(c.sig);
    else
      EXPECT_TRUE(term.type("\x03"));
    if (c.status == ExitStatus{0, 0}) {  // it goes on: the menu's key ends it
      term.wait_quiet(Ms(200));
      EXPECT_TRUE(term.type("1"));
    }
    const std::optional<ExitStatus> end = term.wait_exit();
    ASSERT_TRUE(end) << term.dump();
    EXPECT_EQ(*end, c.status);
    EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_at_exit()), "");
  }
}

// The signal set that a child's /proc/self/status line shows on the screen.
uint64_t shown_set(const PtyTerminal& term, const std::string& field) {
  for (int row = 1; row <= term.screen().rows(); ++row) {
    const std::string text = term.row_text(row);
    if (text.starts_with(field + ":"))
      return std::stoull(text.substr(field.size() + 1), nullptr, 16);
  }
  ADD_FAILURE() << "no " << field << "\n" << term.dump();
  return 0;
}

uint64_t bit(int sig) {
  return uint64_t{1} << (sig - 1);
}

// A child starts as system(3) would start it: nothing blocked, the break
// key's signals, SIGPIPE and SIGXFSZ with their default actions, an
// ignored SIGHUP still ignored.
TEST_F(Hostile, AChildStartsWithTheSignalsThatSystemWouldGiveIt) {
  const std::string file =
      write_lines("child.ini", {".SHELL (*grep -E '^Sig(Blk|Ign)' /proc/self/status*)", ".PAUSE"});
  PtyTerminal term(quoral(file, {.env = {"COMSPEC=/bin/sh"},
                                 .ignored = {SIGINT, SIGHUP},
                                 .blocked = {SIGINT, SIGTERM, SIGUSR1}}));
  ASSERT_TRUE(term.wait_for_text("Press Enter")) << term.dump();
  EXPECT_EQ(shown_set(term, "SigBlk"), 0u) << term.dump();
  const uint64_t ignored = shown_set(term, "SigIgn");
  EXPECT_EQ(ignored & (bit(SIGINT) | bit(SIGQUIT) | bit(SIGPIPE) | bit(SIGXFSZ) | bit(SIGHUP)),
            bit(SIGHUP))
      << term.dump();
  EXPECT_TRUE(term.type("x"));
  ASSERT_TRUE(term.wait_exit()) << term.dump();
}

// --- Terminal sizes ---

struct SizeCase {
  const char* name;
  int rows, cols;
};

const SizeCase kSizes[] = {{"20 x 10", 10, 20}, {"300 x 100", 100, 300}};

const std::initializer_list<std::string_view> kMenuRun = {
    ".CLS",         ".MENU BORDER SHADOW CENTER (*12:ONE,TWO*)",
    " 1 one",       " 2 two",
    ".END",         ".LABEL:TWO",
    "chose two",    ".PAUSE",
    ".GOTO:NOWHERE"};

TEST_F(Hostile, BothProgramsRunOnATinyAndOnAHugeTerminal) {
  for (const SizeCase& size : kSizes) {
    SCOPED_TRACE(size.name);
    const Launch base{.rows = size.rows,
                      .cols = size.cols,
                      .prefill = size.rows > 25 ? marked_rows_below(size.rows, size.cols) : ""};
    {
      PtyTerminal term(quoral(write_lines("menu.ini", kMenuRun), base));
      ASSERT_TRUE(term.started()) << term.error();
      term.wait_quiet();
      EXPECT_TRUE(term.type("2"));
      term.wait_quiet();
      EXPECT_TRUE(term.type("x"));
      const std::optional<ExitStatus> end = term.wait_exit();
      ASSERT_TRUE(end) << term.dump();
      EXPECT_EQ(*end, (ExitStatus{0, 0}));
      if (size.rows > 25) {
        EXPECT_TRUE(term.screen().find_text("chose two")) << term.dump();
      }
      expect_terminal_whole(term);
    }
    {
      Launch veltis = base;
      veltis.argv = {kVeltis, "/0A title/"};
      PtyTerminal term(veltis);
      ASSERT_TRUE(term.started()) << term.error();
      term.wait_quiet();
      EXPECT_TRUE(term.type("\r"));
      const std::optional<ExitStatus> end = term.wait_exit();
      ASSERT_TRUE(end) << term.dump();
      EXPECT_EQ(*end, (ExitStatus{0, 0}));
      expect_terminal_whole(term);
    }
  }
}

TEST_F(Hostile, AMenuSurvivesResizesAndIsShownWholeAgain) {
  PtyTerminal term(quoral(write_lines("menu.ini", kMenuRun)));
  ASSERT_TRUE(term.wait_for_text("Enter Choice:")) << term.dump();
  for (const SizeCase& size : kSizes) {
    term.resize(size.rows, size.cols);
    term.wait_quiet(Ms(200));
  }
  for (int i = 0; i < 30; ++i) term.resize(20 + i, 60 + 2 * i);  // a storm, as a dragged window
  term.resize(25, 80);
  ASSERT_TRUE(term.wait_for_text("Enter Choice:")) << term.dump();
  EXPECT_TRUE(term.screen().find_text("2 two")) << term.dump();
  EXPECT_TRUE(term.type("2"));
  ASSERT_TRUE(term.wait_for_text("chose two")) << term.dump();
  EXPECT_TRUE(term.type("x"));
  const std::optional<ExitStatus> end = term.wait_exit();
  ASSERT_TRUE(end) << term.dump();
  EXPECT_EQ(*end, (ExitStatus{0, 0}));
  EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_at_exit()), "");
}

// --- Without a terminal ---

// kSlowPipe: a pipe whose description another process has made
// non-blocking, read only after a while, so that it fills up first.
// kLimitedFile: a file under a file-size limit of kSizeLimit bytes.
enum class Sink { kFile, kClosedPipe, kFull, kSlowPipe, kLimitedFile };
constexpr int kSizeLimit = 5000;

struct Headless {
  std::string out;  // what reached standard output (a file or a pipe that is read)
  int status = 0;   // as waitpid gives it
};

// Everything from fd to its end, reading first after half a second.
std::string read_slowly(int fd) {
  std::this_thread::sleep_for(Ms(500));
  std::string all;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) all.append(buffer, static_cast<size_t>(n));
  close(fd);
  return all;
}

// QUORAL in a session of its own with no terminal at all: standard input
// from a file of these bytes, standard error to a file.
Headless run_headless(const fs::path& dir, const std::string& argument, const std::string& input,
                      Sink sink) {
  const fs::path in = dir / "in", out = dir / "out", err = dir / "err";
  std::ofstream(in, std::ios::binary) << input;
  int pipe_fds[2] = {-1, -1};
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, in.c_str(), O_RDONLY, 0);
  if (sink == Sink::kClosedPipe || sink == Sink::kSlowPipe) {
    EXPECT_EQ(pipe(pipe_fds), 0);
    if (sink == Sink::kClosedPipe) close(pipe_fds[0]);  // nobody will ever read
    if (sink == Sink::kSlowPipe) fcntl(pipe_fds[1], F_SETFL, O_NONBLOCK);
    posix_spawn_file_actions_adddup2(&files, pipe_fds[1], 1);
    if (sink == Sink::kSlowPipe) posix_spawn_file_actions_addclose(&files, pipe_fds[0]);
  } else {
    const char* path = sink == Sink::kFull ? "/dev/full" : out.c_str();
    posix_spawn_file_actions_addopen(&files, 1, path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  std::vector<std::string> args = {kQuoral, argument};
  if (sink == Sink::kLimitedFile)
    args.insert(args.begin(), {"prlimit", "--fsize=" + std::to_string(kSizeLimit)});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string path_env = "PATH=/usr/bin:/bin", comspec = "COMSPEC=/bin/sh";
  std::vector<char*> env = {path_env.data(), comspec.data(), nullptr};
  pid_t pid = -1;
  Headless result;
  const fs::path kept = fs::current_path();
  fs::current_path(dir);
  const bool spawned = posix_spawnp(&pid, argv[0], &files, &attr, argv.data(), env.data()) == 0;
  fs::current_path(kept);
  if (pipe_fds[1] >= 0) close(pipe_fds[1]);
  if (spawned && sink == Sink::kSlowPipe) result.out = read_slowly(pipe_fds[0]);
  if (spawned) waitpid(pid, &result.status, 0);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attr);
  if (sink == Sink::kFile || sink == Sink::kLimitedFile) {
    std::ifstream read_back(out, std::ios::binary);
    result.out.assign(std::istreambuf_iterator<char>(read_back), {});
  }
  return result;
}

struct HeadlessCase {
  const char* name;
  std::function<std::string(Hostile&)> file;  // writes the command file, gives its name
  std::string keys;                           // standard input
  Sink sink;
  std::function<std::string()> output;  // all of standard output, for a file sink
  int signal;                           // 0: exit code 0 expected; else the ending signal
};

const HeadlessCase kHeadlessCases[] = {
    {"a million lines", [](Hostile& h) { return h.write_bytes("m", numbered_lines(kLines)); }, "",
     Sink::kFile, [] { return as_output(numbered_lines(kLines)); }, 0},
    {"binary file", [](Hostile& h) { return h.write_bytes("bin", binary_lines()); }, "",
     Sink::kFile, binary_lines_output, 0},
    {"one-megabyte line", [](Hostile& h) { return h.write_bytes("long", kMegabyteLine); }, "",
     Sink::kFile, megabyte_line_output, 0},
    {"directory as the command file",
     [](Hostile& h) {
       fs::create_directory(h.dir() / "sub.ini");
       return "sub.ini"s;
     },
     "", Sink::kFile, [] { return kUsage; }, 0},
    {"a menu and a pause read their keys from the input",
     [](Hostile& h) {
       return h.write_lines("keys.ini", {".MENU (*ab:A,B*)", "item", ".END", ".LABEL:B", "b chosen",
                                         ".PAUSE", "after the pause"});
     },
     "xb\0;"s, Sink::kFile, [] { return "\r\nBb chosen\r\nPress Enter after the pause\r\n"s; }, 0},
    {"the end of the input at a pause",
     [](Hostile& h) {
       return h.write_lines("end.ini", {"before", ".PAUSE", "never"});
     },
     "", Sink::kFile, [] { return "\r\nbefore\r\nPress Enter "s; }, SIGINT},
    {"standard output to a closed pipe",
     [](Hostile& h) { return h.write_bytes("m", numbered_lines(1000)); }, "", Sink::kClosedPipe,
     nullptr, 0},
    {"standard output to a pipe that fills up",
     [](Hostile& h) { return h.write_bytes("m", numbered_lines(20000)); }, "", Sink::kSlowPipe,
     [] { return as_output(numbered_lines(20000)); }, 0},
    {"standard output to a full disk",
     [](Hostile& h) { return h.write_bytes("m", numbered_lines(1000)); }, "", Sink::kFull, nullptr,
     0},
    {"standard output to a file that reaches the size limit",
     [](Hostile& h) { return h.write_bytes("m", numbered_lines(1000)); }, "", Sink::kLimitedFile,
     [] { return as_output(numbered_lines(1000)).substr(0, kSizeLimit); }, 0},
};

TEST_F(Hostile, WithoutATerminalNothingIsLostThatTheOutputCanTake) {
  for (const HeadlessCase& c : kHeadlessCases) {
    SCOPED_TRACE(c.name);
    const std::string argument = c.file(*this);
    const Headless run = run_headless(dir_, argument, c.keys, c.sink);
    if (c.signal == 0) {
      EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
    } else {
      EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == c.signal) << run.status;
    }
    if (c.output) {
      EXPECT_TRUE(run.out == c.output())
          << "output of " << run.out.size() << " bytes: " << run.out.substr(0, 200);
    }
    fs::remove_all(dir_ / "sub.ini");
  }
}

// A command file larger than the memory at hand: a line on standard error
// and exit code 2, not an abort. The sanitizers' allocator reserves more
// address space than the limit leaves.
TEST_F(Hostile, AFileLargerThanTheMemoryEndsWithAMessage) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the sanitizer's allocator needs the address space";
#endif
#endif
  const fs::path file = dir_ / "huge.ini", err = dir_ / "err";
  { std::ofstream(file) << "never shown\r\n"; }
  fs::resize_file(file, 1ull << 30);  // a gigabyte, sparse
  const int status = test_support::run_in_address_limit(kQuoral, file, err, 256 << 20);
  ASSERT_NE(status, -1);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
  std::ifstream said(err);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(said), {}),
            "QUORAL: not enough memory to load " + file.string() + "\n");
}

// A process at its limit of processes can start no thread: a large file
// loads at once all the same, as the program reads it itself. Only root can
// run the program as another user under the limit, which root itself is
// exempt from.
TEST_F(Hostile, AProcessAtItsThreadLimitLoadsALargeFileAtOnce) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the sanitizer's leak check needs a thread of its own at the end";
#endif
#endif
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to run the program as nobody";
  const fs::path file = dir_ / "large.ini";
  {
    std::ofstream out(file, std::ios::binary);
    out << ".END\r\n";
    const std::string line = "a line of a large command file\r\n";
    for (size_t written = 0; written < (size_t{64} << 20); written += line.size()) out << line;
  }
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read);
  constexpr uid_t kNobody = 65534;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1), dup2(quiet, 2), setsid();
    const rlimit one{1, 1};
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0 ||
        setrlimit(RLIMIT_NPROC, &one) != 0)
      _exit(126);
    execl(kQuoral.c_str(), kQuoral.c_str(), file.c_str(), nullptr);
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  const auto took = std::chrono::steady_clock::now() - start;
  if (WIFEXITED(status) && WEXITSTATUS(status) >= 126)
    GTEST_SKIP() << "nobody cannot run the program here (" << WEXITSTATUS(status) << ")";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_LT(took, std::chrono::seconds(1));
}

}  // namespace
}  // namespace e2e

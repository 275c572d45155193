// QUORAL and VELTIS against hostile input and faults around them: binary and
// huge command files, files that are no files or cannot be read, keys in
// bursts and cut inside their sequences, tiny and huge terminals and resizes,
// outputs that take nothing, no terminal at all, children that misbehave and
// signals at every wait. Each run must end as expected, write nothing outside
// its 80 x 25 screen and leave the terminal in the modes it found.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "harness/pty_terminal.h"
#include "program_run.h"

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
enum class Sink { kFile, kClosedPipe, kFull, kSlowPipe };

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
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string path_env = "PATH=/usr/bin:/bin", comspec = "COMSPEC=/bin/sh";
  std::vector<char*> env = {path_env.data(), comspec.data(), nullptr};
  pid_t pid = -1;
  Headless result;
  const fs::path kept = fs::current_path();
  fs::current_path(dir);
  const bool spawned =
      posix_spawn(&pid, kQuoral.c_str(), &files, &attr, argv.data(), env.data()) == 0;
  fs::current_path(kept);
  if (pipe_fds[1] >= 0) close(pipe_fds[1]);
  if (spawned && sink == Sink::kSlowPipe) result.out = read_slowly(pipe_fds[0]);
  if (spawned) waitpid(pid, &result.status, 0);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attr);
  if (sink == Sink::kFile) {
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
     Sink::kFile, [] { return as_output(binary_lines()); }, 0},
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

}  // namespace
}  // namespace e2e

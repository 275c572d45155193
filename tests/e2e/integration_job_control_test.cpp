// The shell integration under job control and faults, through real
// interactive bash, zsh and fish: a menu stopped (Ctrl+Z, kill -TSTP) and
// continued (fg, kill -CONT) still hands its launched lines to the shell
// once it has ended, once, at the top level; the run's private directory
// stays while it is stopped and is gone afterwards, after a hang-up and
// after SIGTERM too; two shells at once keep their hand-offs apart.

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "harness/pty_terminal.h"
#include "harness/shell.h"
#include "program_run.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPath = "PATH=" BIN_DIR ":/usr/bin:/bin";

enum class Kind { kBash, kZsh, kFish };

struct ShellCase {
  const char* name;
  Kind kind;
  const char* program;
  std::string source;   // the command that sources the integration
  std::string history;  // lists the history, oldest first
  std::string fortytwo;
};

void PrintTo(const ShellCase& c, std::ostream* out) {
  *out << c.name;
}

const ShellCase kShells[] = {
    {"Bash", Kind::kBash, "bash", ". " SOURCE_DIR "/shell/quoral.sh", "history", "$((6*7))"},
    {"Zsh", Kind::kZsh, "zsh", ". " SOURCE_DIR "/shell/quoral.sh", "history", "$((6*7))"},
    {"Fish", Kind::kFish, "fish", "source " SOURCE_DIR "/shell/quoral.fish", "history | tac",
     "(math 6 \\* 7)"},
};

class IntegrationJobs : public ProgramFiles, public ::testing::WithParamInterface<ShellCase> {
 protected:
  void SetUp() override {
    if (!installed(GetParam().program)) GTEST_SKIP() << GetParam().program << " is not installed";
    write_lines("launch.ini", {".MENU (*1:GO*)", "1  Go", ".END", ".LABEL:GO",
                               ".LAUNCH (*cd /tmp;echo launched-$PWD*)", "never"});
    fs::create_directories(dir_ / "tmp");
  }

  Launch shell(const std::string& tmpdir, const std::string& name = "home") {
    const Launch base{.env = {std::string(kPath), "TMPDIR=" + tmpdir}, .cwd = dir_.string()};
    switch (GetParam().kind) {
      case Kind::kBash:
        return interactive_bash(base);
      case Kind::kZsh:
        return interactive_zsh(base);
      case Kind::kFish:
        return interactive_fish(base, dir_ / name);
    }
    return base;
  }

  // The shell started with the integration sourced, at its prompt.
  bool start(PtyTerminal& term) {
    return term.started() && type_command(term, GetParam().source) && wait_for_prompt(term);
  }
  // The same, and the launch menu run from the shell up to its prompt.
  bool start_menu(PtyTerminal& term) {
    return start(term) && type_command(term, "quoral launch.ini") &&
           term.wait_for_text("Enter Choice:");
  }

  // The run directories in tmp.
  std::string runs_in(const fs::path& dir) const {
    std::string names;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().filename().string().starts_with("quoral."))
        names += entry.path().filename().string() + " ";
    return names;
  }

  // Waits, boundedly, for the run directories to go.
  bool runs_gone(const fs::path& dir) const {
    const auto until = std::chrono::steady_clock::now() + kTimeout;
    while (!runs_in(dir).empty()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  // The menu has the terminal again after fg: its raw mode is back (the
  // menu's text may still stand from before the stop), and its repaint
  // is done.
  static bool taken_again(PtyTerminal& term) {
    return term.wait_for([&] {
      const std::optional<termios> modes = term.modes_now();
      return modes && (modes->c_lflag & ICANON) == 0;
    }) && term.wait_quiet(Ms(100));
  }

  // Rows whose text is exactly this.
  static int rows_reading(const PtyTerminal& term, std::string_view text) {
    int count = 0;
    for (int row = 1; row <= term.screen().rows(); ++row)
      if (term.row_text(row) == text) ++count;
    return count;
  }

  std::vector<std::string> history(PtyTerminal& term) {
    return shell_history(term, GetParam().history, GetParam().fortytwo, dir_ / "history");
  }
};

enum class Stop { kCtrlZ, kSignals };

// Stopped at the menu and continued, the run chooses its launch: the lines
// run once, in the shell (its directory changes), and enter its history;
// the run's directory is kept while it is stopped, so that the launch goes
// through the file and not the terminal's input, and is gone afterwards.
TEST_P(IntegrationJobs, StoppedAndContinuedTheLinesRunOnceAtTheEnd) {
  for (const Stop stop : {Stop::kCtrlZ, Stop::kSignals}) {
    SCOPED_TRACE(stop == Stop::kCtrlZ ? "Ctrl+Z, fg" : "kill -TSTP, kill -CONT, fg");
    PtyTerminal term(shell((dir_ / "tmp").string()));
    ASSERT_TRUE(start_menu(term)) << term.error() << term.dump();
    const pid_t job = term.wait_for_job();
    ASSERT_GT(job, 0) << term.dump();
    term.wait_quiet(Ms(100));
    if (stop == Stop::kCtrlZ) {
      ASSERT_TRUE(term.type("\x1a"));
    } else {
      ASSERT_EQ(kill(-job, SIGTSTP), 0);
    }
    ASSERT_TRUE(term.wait_for([&] { return term.foreground_group() == term.pid(); }))
        << term.dump();
    ASSERT_TRUE(wait_for_prompt(term)) << term.dump();
    EXPECT_NE(runs_in(dir_ / "tmp"), "") << "the stopped run's directory is kept";
    // The job as the user wrote it, as far as the shell shows it: zsh shows
    // no text for a job stopped inside a function.
    ASSERT_TRUE(type_command(term, "jobs")) << term.dump();
    ASSERT_TRUE(wait_for_prompt(term)) << term.dump();
    if (GetParam().kind != Kind::kZsh) {
      EXPECT_TRUE(term.screen().find_text("command quoral launch.ini")) << term.dump();
    }
    EXPECT_FALSE(term.screen().find_text("QUORAL_TYPEAHEAD")) << term.dump();
    EXPECT_FALSE(term.screen().find_text("__quoral")) << term.dump();
    if (stop == Stop::kSignals) {
      ASSERT_EQ(kill(-job, SIGCONT), 0);
    }
    ASSERT_TRUE(type_command(term, "fg")) << term.dump();
    ASSERT_EQ(term.wait_for_job(), job) << term.dump();
    ASSERT_TRUE(taken_again(term)) << term.dump();
    ASSERT_TRUE(term.type("1")) << term.dump();
    ASSERT_TRUE(term.wait_for_text("launched-/tmp")) << term.dump();
    ASSERT_TRUE(wait_for_prompt(term)) << term.dump();
    ASSERT_TRUE(type_command(term, "echo \"dir=$PWD\"")) << term.dump();
    ASSERT_TRUE(term.wait_for([&] { return rows_reading(term, "dir=/tmp") == 1; })) << term.dump();
    EXPECT_EQ(rows_reading(term, "launched-/tmp"), 1) << term.dump();
    EXPECT_FALSE(term.screen().find_text("never")) << term.dump();
    const std::vector<std::string> lines = history(term);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "cd /tmp"), 1)
        << ::testing::PrintToString(lines);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "echo launched-$PWD"), 1)
        << ::testing::PrintToString(lines);
    EXPECT_TRUE(runs_gone(dir_ / "tmp")) << runs_in(dir_ / "tmp");
  }
}

// A hang-up (the shell and the job both get SIGHUP, as from a closed
// terminal) or SIGTERM to the job during the menu leaves no directory, and
// runs nothing.
TEST_P(IntegrationJobs, AHangUpOrSigtermDuringTheMenuLeavesNothing) {
  for (const int sig : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(sig == SIGHUP ? "SIGHUP" : "SIGTERM");
    PtyTerminal term(shell((dir_ / "tmp").string()));
    ASSERT_TRUE(start_menu(term)) << term.error() << term.dump();
    const pid_t job = term.wait_for_job();
    ASSERT_GT(job, 0) << term.dump();
    EXPECT_NE(runs_in(dir_ / "tmp"), "");
    ASSERT_EQ(kill(-job, sig), 0);
    if (sig == SIGHUP) term.send_signal(SIGHUP);
    EXPECT_TRUE(runs_gone(dir_ / "tmp")) << runs_in(dir_ / "tmp");
    if (sig == SIGTERM) {
      ASSERT_TRUE(wait_for_prompt(term)) << term.dump();
      EXPECT_FALSE(term.screen().find_text("launched-")) << term.dump();
    }
  }
}

// Two shells share a TMPDIR, each with a menu: each runs its own lines.
TEST_P(IntegrationJobs, TwoShellsAtOnceKeepTheirHandOffsApart) {
  write_lines("a.ini", {".MENU (*1:GO*)", "1  Go", ".END", ".LABEL:GO", ".LAUNCH (*echo from-a*)"});
  write_lines("b.ini", {".MENU (*1:GO*)", "1  Go", ".END", ".LABEL:GO", ".LAUNCH (*echo from-b*)"});
  PtyTerminal a(shell((dir_ / "tmp").string(), "home-a"));
  PtyTerminal b(shell((dir_ / "tmp").string(), "home-b"));
  ASSERT_TRUE(start(a)) << a.error() << a.dump();
  ASSERT_TRUE(start(b)) << b.error() << b.dump();
  ASSERT_TRUE(type_command(a, "quoral a.ini")) << a.dump();
  ASSERT_TRUE(a.wait_for_text("Enter Choice:")) << a.dump();
  a.wait_quiet(Ms(100));
  ASSERT_TRUE(a.type("\x1a"));
  ASSERT_TRUE(wait_for_prompt(a)) << a.dump();
  ASSERT_TRUE(type_command(b, "quoral b.ini")) << b.dump();
  ASSERT_TRUE(b.wait_for_text("Enter Choice:")) << b.dump();
  ASSERT_TRUE(b.type("1"));
  ASSERT_TRUE(b.wait_for_text("from-b")) << b.dump();
  ASSERT_TRUE(wait_for_prompt(b)) << b.dump();
  ASSERT_TRUE(type_command(a, "fg")) << a.dump();
  ASSERT_TRUE(taken_again(a)) << a.dump();
  ASSERT_TRUE(a.type("1"));
  ASSERT_TRUE(a.wait_for_text("from-a")) << a.dump();
  ASSERT_TRUE(wait_for_prompt(a)) << a.dump();
  ASSERT_TRUE(type_command(b, "echo checked")) << b.dump();
  ASSERT_TRUE(b.wait_for_text("checked")) << b.dump();
  EXPECT_FALSE(a.screen().find_text("from-b")) << a.dump();
  EXPECT_FALSE(b.screen().find_text("from-a")) << b.dump();
  EXPECT_TRUE(runs_gone(dir_ / "tmp")) << runs_in(dir_ / "tmp");
}

// A TMPDIR that names no directory: the run's directory goes to /tmp, and
// the menu runs.
TEST_P(IntegrationJobs, ATmpdirThatIsNoDirectoryFallsBackToTmp) {
  PtyTerminal term(shell((dir_ / "no-such-directory").string()));
  ASSERT_TRUE(start_menu(term)) << term.error() << term.dump();
  ASSERT_TRUE(term.type("1"));
  ASSERT_TRUE(term.wait_for_text("launched-/tmp")) << term.dump();
}

INSTANTIATE_TEST_SUITE_P(Shells, IntegrationJobs, ::testing::ValuesIn(kShells),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Launched lines run as if typed at the prompt, not inside a function: a
// variable declared there stays, and a `return` or `break` there fails as
// at the prompt without skipping the lines after it (fish runs them in its
// prompt event's handler, as its integration says).
class TopLevel : public IntegrationJobs {};

TEST_P(TopLevel, LaunchedLinesRunAtTheTopLevel) {
  write_lines("top.ini", {".LAUNCH (*declare X=1;return 5;break;echo after-$X*)"});
  PtyTerminal term(shell((dir_ / "tmp").string()));
  ASSERT_TRUE(start(term)) << term.error() << term.dump();
  ASSERT_TRUE(type_command(term, "quoral top.ini")) << term.dump();
  ASSERT_TRUE(term.wait_for_text("after-1")) << term.dump();
  ASSERT_TRUE(wait_for_prompt(term)) << term.dump();
  ASSERT_TRUE(type_command(term, "echo \"X=[$X]\"")) << term.dump();
  EXPECT_TRUE(term.wait_for_text("X=[1]")) << term.dump();
  EXPECT_TRUE(runs_gone(dir_ / "tmp")) << runs_in(dir_ / "tmp");
}

INSTANTIATE_TEST_SUITE_P(Shells, TopLevel, ::testing::Values(kShells[0], kShells[1]),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace e2e

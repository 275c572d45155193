// Suspend and continue: Ctrl+Z, SIGTSTP and SIGSTOP at each kind of wait and
// during a child, through real interactive shells; the terminal given back
// while the program is stopped and taken again, the whole screen repainted,
// when it continues; a program without job control never stopped.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <tuple>

#include "harness/pty_terminal.h"
#include "harness/shell.h"
#include "program_run.h"
#include "terminal_picture.h"

namespace e2e {
namespace {

enum class Stop { kCtrlZ, kTstp, kStop };

std::string name_of(Stop stop) {
  return stop == Stop::kCtrlZ ? "CtrlZ" : stop == Stop::kTstp ? "KillTstp" : "KillStop";
}

void PrintTo(Stop stop, std::ostream* out) {
  *out << name_of(stop);
}

class JobControl : public ProgramFiles {
 protected:
  // A program at one kind of wait: what it shows there, the keys that end
  // it, and its exit code.
  struct Waiting {
    const char* name;
    std::vector<std::string> argv;
    const char* shown;
    const char* keys;
    int code;
  };
  std::vector<Waiting> programs() {
    const std::string menu = write_lines(
        "menu.ini", {".COLOR 15,1", ".CLS", ".MENU BORDER SHADOW CENTER ENDLEVEL (*abc:*)",
                     " a  First", " b  Second", " c  Third", ".END"});
    const std::string pause =
        write_lines("pause.ini", {".COLOR 14,1", ".CLS", ".LOCATE 3,1 (*some text*)",
                                  ".PAUSE (*Waiting here*)", ".GOTO:NOWHERE"});
    return {{"menu", {kQuoral, menu}, "Enter Choice:", "b", 2},
            {"pause", {kQuoral, pause}, "Waiting here", "x", 0},
            {"line input", {kVeltis}, "Press Enter", "\r", 0}};
  }
  // The program run on its own terminal, as the reference of its screen.
  Picture reference(const Waiting& w) {
    PtyTerminal term({.argv = w.argv, .cwd = dir_.string()});
    EXPECT_TRUE(term.wait_for_text(w.shown)) << term.dump();
    term.wait_quiet(Ms(200));
    return picture_of(term);
  }
};

void stop_job(PtyTerminal& term, pid_t job, Stop stop) {
  if (stop == Stop::kCtrlZ)
    term.type("\x1a");
  else
    kill(-job, stop == Stop::kTstp ? SIGTSTP : SIGSTOP);
}

class ShellJobControl : public JobControl,
                        public ::testing::WithParamInterface<std::tuple<bool, Stop>> {};

// Start, stop, fg, choose, end: the shell's lines while the program is
// stopped are in its own colours, the program's whole screen comes back on
// fg, and the keys reach it one by one as before.
TEST_P(ShellJobControl, StopThenFgAtEachWait) {
  const auto [zsh, stop] = GetParam();
  // Each program on 80 x 25; for Ctrl+Z the menu at the other sizes too
  // (a shell's prompt does not fit one cell).
  struct Run {
    Waiting w;
    Size size;
  };
  const std::vector<Waiting> waiting = programs();
  std::vector<Run> runs;
  for (const Waiting& w : waiting) runs.push_back({w, {25, 80}});
  if (stop == Stop::kCtrlZ)
    for (const Size size : kSizes)
      if (size.rows > 1) runs.push_back({waiting[0], size});
  for (const Run& run : runs) {
    const Waiting& w = run.w;
    const Size size = run.size;  // a copy: lambdas take it, which a structured binding forbids
    SCOPED_TRACE(std::string(w.name) + " " + name_of(size));
    const Picture ref = reference(w);
    const Launch at{.cwd = dir_.string(), .rows = size.rows, .cols = size.cols};
    PtyTerminal term(zsh ? interactive_zsh(at) : interactive_bash(at));
    ASSERT_TRUE(term.started()) << term.error();
    std::string command = w.argv[0];
    for (size_t i = 1; i < w.argv.size(); ++i) command += " '" + w.argv[i] + "'";
    ASSERT_TRUE(type_command(term, command)) << term.dump();
    ASSERT_TRUE(term.wait_for_text(w.shown)) << term.dump();
    const pid_t job = term.wait_for_job();
    ASSERT_GT(job, 0) << term.dump();
    term.wait_quiet(Ms(100));

    stop_job(term, job, stop);
    ASSERT_TRUE(term.wait_for([&] { return term.foreground_group() == term.pid(); }));
    ASSERT_TRUE(wait_for_prompt(term)) << term.dump();
    // SIGSTOP cannot be caught: only a suspend gives the terminal back.
    if (stop != Stop::kStop) {
      const Position prompt = term.cursor();
      EXPECT_TRUE(term.cell(prompt.row, 1).bg.is_default)
          << "the shell's prompt in its own colours\n"
          << term.dump();
      EXPECT_TRUE(term.cursor_visible());
    }

    ASSERT_TRUE(term.type_line("fg"));
    ASSERT_EQ(term.wait_for_job(), job) << term.dump();
    // Beyond the 80 x 25 area of a larger terminal the shell's lines stay:
    // that part is the terminal's.
    const auto repainted = [&] {
      return size.rows > 25 ? inside_mismatch(term, ref) : picture_mismatch(term, ref);
    };
    EXPECT_TRUE(term.wait_for([&] { return repainted().empty(); })) << repainted() << term.dump();
    ASSERT_TRUE(term.type(w.keys));  // no Enter after a menu's key: raw mode again
    ASSERT_TRUE(wait_for_prompt(term)) << term.dump();
    ASSERT_TRUE(term.type_line("echo status=$?"));
    EXPECT_TRUE(term.wait_for_text("status=" + std::to_string(w.code))) << term.dump();
  }
}

INSTANTIATE_TEST_SUITE_P(Shells, ShellJobControl,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(Stop::kCtrlZ, Stop::kTstp,
                                                              Stop::kStop)),
                         [](const auto& param_info) {
                           return std::string(std::get<0>(param_info.param) ? "Zsh" : "Bash") +
                                  name_of(std::get<1>(param_info.param));
                         });

// The modes exactly: while the program is stopped they are those it found,
// after fg its raw mode is back, and at the end they are as found again. A
// script with job control on stands for the shell, as it leaves the modes
// alone.
TEST_F(JobControl, ModesAtTheStopTheContinueAndTheEnd) {
  const Waiting w = programs()[0];
  const std::string script =
      "set -m; '" + w.argv[0] + "' '" + w.argv[1] +
      "'; touch stopped; until [ -e go ]; do sleep 0.02; done; fg; echo $? > status";
  PtyTerminal term({.argv = {"bash", "--norc", "--noprofile", "-c", script}, .cwd = dir_.string()});
  ASSERT_TRUE(term.wait_for_text(w.shown)) << term.dump();
  ASSERT_TRUE(term.wait_quiet(Ms(100)));
  ASSERT_TRUE(term.type("\x1a"));
  ASSERT_TRUE(term.wait_for([&] { return std::filesystem::exists(dir_ / "stopped"); }))
      << term.dump();
  EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_now()), "") << "while stopped";
  EXPECT_TRUE(term.cursor_visible());
  std::ofstream(dir_ / "go").close();
  ASSERT_TRUE(term.wait_for([&] { return (term.modes_now()->c_lflag & ICANON) == 0; }))
      << "raw mode again after fg";
  EXPECT_EQ(term.modes_now()->c_lflag & ECHO, 0u);
  ASSERT_TRUE(term.type(w.keys));
  const auto end = term.wait_exit();
  ASSERT_TRUE(end) << term.dump();
  EXPECT_EQ(read("status"), std::to_string(w.code) + "\n");
  EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_at_exit()), "");
}

// During a child the child is stopped with the program; after fg the child
// goes on with the terminal, and the program takes it back after it.
TEST_F(JobControl, StopDuringAChild) {
  const std::string file = write_lines(
      "child.ini", {".CLS", "before", ".SHELL (*read x; echo got-$x*)", "after", ".PAUSE"});
  PtyTerminal term(interactive_bash({.env = {"COMSPEC=/bin/sh"}, .cwd = dir_.string()}));
  ASSERT_TRUE(type_command(term, kQuoral + " child.ini")) << term.dump();
  ASSERT_TRUE(term.wait_for_text("before")) << term.dump();
  const pid_t job = term.wait_for_job();
  term.wait_quiet(Ms(200));
  ASSERT_TRUE(term.type("\x1a"));
  ASSERT_TRUE(wait_for_prompt(term)) << term.dump();
  ASSERT_TRUE(term.type_line("fg"));
  ASSERT_EQ(term.wait_for_job(), job) << term.dump();
  term.wait_quiet(Ms(200));
  ASSERT_TRUE(term.type_line("it"));
  EXPECT_TRUE(term.wait_for_text("got-it")) << term.dump();
  ASSERT_TRUE(term.wait_for_text("Press Enter")) << term.dump();
  ASSERT_TRUE(term.type("x"));
  EXPECT_TRUE(wait_for_prompt(term)) << term.dump();
}

// Without job control (the program's group is its session's own, as a login
// shell's is) Ctrl+Z does not stop it: it gives the terminal back and takes
// it again, repainted, and goes on. SIGSTOP stops any program; after
// SIGCONT it repaints what another writer scribbled over meanwhile.
TEST_F(JobControl, WithoutJobControlNothingStops) {
  const Waiting w = programs()[0];
  const Picture ref = reference(w);
  std::vector<Size> sizes = {{25, 80}};
  sizes.insert(sizes.end(), std::begin(kSizes), std::end(kSizes));
  for (const Size size : sizes) {
    SCOPED_TRACE(name_of(size));
    PtyTerminal term({.argv = w.argv, .cwd = dir_.string(), .rows = size.rows, .cols = size.cols});
    ASSERT_TRUE(term.wait_for([&] { return picture_mismatch(term, ref).empty(); }))
        << picture_mismatch(term, ref) << term.dump();
    ASSERT_TRUE(term.wait_quiet(Ms(100)));

    size_t mark = term.mark();
    ASSERT_TRUE(term.type("\x1a"));
    EXPECT_TRUE(term.wait_for([&] {
      return term.output_since(mark).find("\x1b[?25h") != std::string::npos;
    })) << "given back and taken again";
    EXPECT_TRUE(term.wait_for([&] { return picture_mismatch(term, ref).empty(); }))
        << picture_mismatch(term, ref) << term.dump();

    term.send_signal(SIGSTOP);
    {
      const int slave = open(("/proc/" + std::to_string(term.pid()) + "/fd/0").c_str(), O_WRONLY);
      ASSERT_GE(slave, 0);
      const std::string scribble = "\x1b[0m\x1b[2J\x1b[1;1Hscribbled over";
      ASSERT_EQ(write(slave, scribble.data(), scribble.size()),
                static_cast<ssize_t>(scribble.size()));
      close(slave);
    }
    term.pump(Ms(100));
    EXPECT_NE(picture_mismatch(term, ref), "");
    term.send_signal(SIGCONT);
    EXPECT_TRUE(term.wait_for([&] { return picture_mismatch(term, ref).empty(); }))
        << picture_mismatch(term, ref) << term.dump();

    ASSERT_TRUE(term.type(w.keys));
    const auto end = term.wait_exit();
    ASSERT_TRUE(end) << term.dump();
    EXPECT_EQ(*end, (ExitStatus{w.code, 0}));
    EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_at_exit()), "");
  }
}

}  // namespace
}  // namespace e2e

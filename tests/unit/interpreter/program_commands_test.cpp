// .SHE and .LAU, each run on a fresh interpreter state with the line as the
// dispatcher hands it over.

#include "interpreter/program_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/test_console.h"
#include "support/source_tree.h"
#include "tests/unit/interpreter/command_file.h"

namespace quoral {
namespace {

using console::ProgramEnd;
using console::TestConsole;
using namespace std::string_literals;

// What a command left behind. returned separates a command that came back from one that ended the
// program, which the exit code 0 alone would not show.
struct Outcome {
  ProgramEnd end;
  bool returned = false;  // the command came back to the loop
};

// Runs one command outside the loop. The program's end is caught by t.run, so if the command ends
// the program, the assignment behind the call is not reached and returned stays false.
Outcome run_command(TestConsole& t, State& s, std::string_view line, void (*command)(State&)) {
  s.current_line = line;
  Outcome r;
  r.end = t.run([&](console::Console&) {
    command(s);
    r.returned = true;
  });
  return r;
}

// The pipe sign reaches the command text unchanged, and what follows the closing "*)" is ignored.
TEST(ShellCommand, RunsTheArgumentAndComesBack) {
  TestConsole t;
  State s{t.console()};
  Outcome r = run_command(t, s, ".SHELL (*ls -l | sort*) trailing", shell_command);
  EXPECT_TRUE(r.returned);
  EXPECT_EQ(t.backend().commands, std::vector<std::string>{"ls -l | sort"});
}

// No argument, an empty one and one that is opened but not closed come to the same thing: one
// command with empty text. An empty list would mean that no interpreter was started.
TEST(ShellCommand, AnEmptyArgumentStartsAnInteractiveInterpreter) {
  for (std::string line : {".SHE", ".SHELL (**)", ".SHELL (*"}) {
    TestConsole t;
    State s{t.console()};
    Outcome r = run_command(t, s, line, shell_command);
    EXPECT_TRUE(r.returned) << line;
    EXPECT_EQ(t.backend().commands, std::vector<std::string>{""}) << line;
  }
}

// The child draws and moves the cursor through the screen it is given. Both must survive the
// return, so the command may neither clear nor restore the screen. The child's text is not part of
// the recorded output, which stays at "menu".
TEST(ShellCommand, LeavesTheScreenAsTheChildLeftIt) {
  TestConsole t;
  State s{t.console()};
  t.console().stream_output("menu");
  t.backend().child = [](console::Screen& screen, std::string_view) {
    screen.write_at("child", 10, 1, 0x4F);
    screen.locate(11, 3);
  };
  run_command(t, s, ".SHE (*x*)", shell_command);
  EXPECT_EQ(t.row_text(1).substr(0, 4), "menu");
  EXPECT_EQ(t.row_text(10).substr(0, 5), "child");
  EXPECT_EQ(t.screen().cursor_row(), 11);
  EXPECT_EQ(t.screen().cursor_col(), 3);
  EXPECT_EQ(t.output(), "menu");
}

struct LaunchCase {
  std::string line;
  std::string keystrokes;  // the one text queued
};

TEST(LaunchCommand, QueuesTheArgumentAsCommandLinesAndEnds) {
  const LaunchCase cases[] = {
      {".LAUNCH (*A;B*)", "A\rB\r"},
      {".LAU (*dir*)", "dir\r"},
      {".LAU (*A;;B*)", "A\r\rB\r"},  // an empty command line between
      {".LAU (*A;*)", "A\r\r"},
      {".LAU (*;*)", "\r\r"},
      {".LAU (*x\0Dy*)"s, "x\0Dy\r"s},  // 0 and D: one extended keystroke
      {".LAU (*A\0*)"s, "A\0\r"s},      // the 0 pairs with the final CR
      {".LAU (*cd /usr/share/doc;ls -la | less*)", "cd /usr/share/doc\rls -la | less\r"},
      // A ";" inside quotes ends a command line too: command files rely on it.
      {".LAU (*echo \"a;b\"*)", "echo \"a\rb\"\r"},
      {".LAU (*for f in *; do echo $f; done*)", "for f in *\r do echo $f\r done\r"},
  };
  for (const LaunchCase& c : cases) {
    TestConsole t;
    State s{t.console()};
    Outcome r = run_command(t, s, c.line, launch_command);
    EXPECT_FALSE(r.returned) << c.line;
    EXPECT_EQ(r.end.code, 0) << c.line;
    EXPECT_FALSE(r.end.by_break) << c.line;
    EXPECT_EQ(t.backend().queued, std::vector<std::string>{c.keystrokes}) << c.line;
  }
}

// Unlike .SHE, which starts an interpreter for an empty argument, .LAU queues nothing at all, not
// even the final CR. It still ends the program with code 0.
TEST(LaunchCommand, AnEmptyArgumentEndsWithNothingQueued) {
  for (std::string line : {".LAU", ".LAUNCH (**)"}) {
    TestConsole t;
    State s{t.console()};
    Outcome r = run_command(t, s, line, launch_command);
    EXPECT_FALSE(r.returned) << line;
    EXPECT_EQ(r.end.code, 0) << line;
    EXPECT_FALSE(r.end.by_break) << line;
    EXPECT_TRUE(t.backend().queued.empty()) << line;
  }
}

// Text and attribute are both checked, because a clear or a redraw in another colour would change
// one of them.
TEST(LaunchCommand, LeavesTheScreenAsItIs) {
  TestConsole t;
  State s{t.console()};
  t.console().write_at("menu", 5, 5, 0x1F);
  run_command(t, s, ".LAU (*x*)", launch_command);
  EXPECT_EQ(t.row_text(5).substr(4, 4), "menu");
  EXPECT_EQ(t.screen().cell(5, 5).attr, 0x1F);
  EXPECT_EQ(t.output(), "");
}

// The 200 characters and the CR must arrive as one uncut text.
TEST(LaunchCommand, HasNoFifteenKeystrokeLimit) {
  TestConsole t;
  State s{t.console()};
  std::string argument(200, 'k');
  run_command(t, s, ".LAU (*" + argument + "*)", launch_command);
  EXPECT_EQ(t.backend().queued, std::vector<std::string>{argument + "\r"});
}

// Whole command files: the commands as the loop runs them.

using quoral_test::CommandFile;
using quoral_test::run_quoral;

using test_support::kExamples;

// The three forms in one script: with an argument, without one, and with an argument left open on
// the last line, where the rest of the line, "x", is taken. The order of the commands shows that
// the script went on after each.
TEST(ProgramCommandFile, ShellRunsAndTheScriptGoesOn) {
  CommandFile file(".SHELL (*echo hi*)\r\n.she\r\nnext\r\n.SHE (*x\r\n");
  TestConsole t;
  ProgramEnd end = run_quoral(t, file);
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(t.backend().commands, (std::vector<std::string>{"echo hi", "", "x"}));
  EXPECT_NE(t.output().find("next\r\n"), std::string::npos);
}

// The command word is matched in lower case, while "Cd X" is passed on as written. "never" is
// missing from the output because the program ends at the launch, and "shown" is still in row 2
// because this way out does not clear the screen.
TEST(ProgramCommandFile, LaunchQueuesAndEndsWithoutClearing) {
  CommandFile file("shown\r\n.lau (*Cd X;ls*)\r\nnever\r\n");
  TestConsole t;
  ProgramEnd end = run_quoral(t, file);
  EXPECT_EQ(end.code, 0);
  EXPECT_FALSE(end.by_break);
  EXPECT_EQ(t.backend().queued,
            std::vector<std::string>{"Cd X\rls\r"});  // the argument keeps its case
  EXPECT_EQ(t.output(), "\r\nshown\r\n");
  EXPECT_EQ(t.row_text(2).substr(0, 6), "shown ");
}

// The program ends here as well, without a clear, though there is nothing to launch.
TEST(ProgramCommandFile, LaunchWithoutArgumentQueuesNothing) {
  CommandFile file("shown\r\n.LAUNCH\r\nnever\r\n");
  TestConsole t;
  ProgramEnd end = run_quoral(t, file);
  EXPECT_EQ(end.code, 0);
  EXPECT_TRUE(t.backend().queued.empty());
  EXPECT_EQ(t.row_text(2).substr(0, 6), "shown ");
}

// The expected commands and keystrokes come from launch.ini in the examples, so a change to that
// script must be followed here. The empty second command is the interactive interpreter.
TEST(ProgramCommandFile, TheExampleShellsTwiceAndQueuesTwoLines) {
  TestConsole t;
  t.press({'a', 'b'});
  ProgramEnd end = run_quoral(t, (kExamples / "launch.ini").string());
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(t.backend().commands, (std::vector<std::string>{"ls -l", ""}));
  EXPECT_EQ(t.backend().queued, std::vector<std::string>{"cd /tmp\rls\r"});
}

}  // namespace
}  // namespace quoral

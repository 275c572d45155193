// The shell integration, shell/quoral.sh, in bash and zsh: an interactive
// shell reads a script that sources it and calls quoral, with a stand-in
// QUORAL on PATH that writes the hand-off file as the console does.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "support/scratch_directory.h"
#include "support/source_tree.h"

namespace {

namespace fs = std::filesystem;

struct Shell {
  std::string name;     // the program, also the test's name
  std::string command;  // interactive, without the user's start-up files
};

void PrintTo(const Shell& shell, std::ostream* os) {
  *os << shell.name;
}

// Each line without its leading blanks and tabs, as fc -ln indents them in bash.
std::string unindented(const std::string& text) {
  std::string out;
  bool line_start = true;
  for (char c : text) {
    if (line_start && (c == ' ' || c == '\t')) continue;
    out.push_back(c);
    line_start = c == '\n';
  }
  return out;
}

bool installed(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

class ShellIntegration : public ::testing::TestWithParam<Shell> {
 protected:
  void SetUp() override {
    if (!installed(GetParam().name)) GTEST_SKIP() << GetParam().name << " is not installed";
    fs::create_directories(dir_ / "bin");
    fs::create_directories(dir_ / "tmp");
    fs::create_directories(dir_ / "work");
  }
  // The stand-in QUORAL: records its arguments and the hand-off file's name,
  // then runs body (sh).
  void stand_in(const std::string& body) {
    fs::path program = dir_ / "bin" / "QUORAL";
    std::ofstream(program) << "#!/bin/sh\n"
                           << "printf '%s|' \"$#\" \"$@\" > \"" << (dir_ / "args").string()
                           << "\"\n"
                           << "printf '%s' \"$QUORAL_TYPEAHEAD\" > \""
                           << (dir_ / "handoff").string() << "\"\n"
                           << body << "\n";
    fs::permissions(program, fs::perms::owner_all);
  }

  // Feeds script to the interactive shell; gives its standard output, unindented.
  std::string run(const std::string& script) {
    std::ofstream(dir_ / "script")
        << ". '" << (test_support::kSourceTree / "shell" / "quoral.sh").string() << "'\ncd '"
        << (dir_ / "work").string() << "'\n"
        << script;
    std::string command = "cd '" + dir_.string() + "' && HOME='" + dir_.string() +
                          "' HISTFILE=/dev/null TMPDIR='" + (dir_ / "tmp").string() + "' PATH='" +
                          (dir_ / "bin").string() + "':\"$PATH\" " + GetParam().command +
                          " <script 2>/dev/null";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return unindented(out);
  }

  std::string read(const std::string& name) { return test_support::file_contents(dir_ / name); }

  test_support::ScratchDirectory scratch_{"quoral-shell"};
  const fs::path dir_ = scratch_.path();
};

TEST_P(ShellIntegration, RunsTheQueuedLinesInTheCallingShell) {
  stand_in(
      "printf '%s\\n' 'cd ..' '' 'echo \"it'\\''s  $HOME\" > said' 'false' > "
      "\"$QUORAL_TYPEAHEAD\"\n"
      "exit 3");
  std::string out =
      run("quoral 'MENU ONE.INI' x\n"
          "echo \"status=$? pwd=$PWD handoff=${QUORAL_TYPEAHEAD-unset}\"\n"
          "fc -ln 1\n");
  EXPECT_EQ(read("args"), "2|MENU ONE.INI|x|");
  EXPECT_NE(out.find("status=3 pwd=" + dir_.string() + " handoff=unset\n"), std::string::npos)
      << out;
  EXPECT_EQ(read("said"), "it's  " + dir_.string() + "\n");  // run in dir_, after the cd
  // The history: the quoral line, then each queued line as if typed.
  EXPECT_NE(out.find("quoral 'MENU ONE.INI' x\n"), std::string::npos) << out;
  size_t cd = out.find("cd ..\n"), echo = out.find("echo \"it's  $HOME\" > said\n"),
         no = out.find("false\n");
  EXPECT_LT(out.find("quoral 'MENU ONE.INI'"), cd) << out;
  EXPECT_LT(cd, echo) << out;
  // The empty command line between them left no history entry.
  EXPECT_EQ(out.substr(cd + 6, echo - cd - 6).find('\n'), std::string::npos) << out;
  EXPECT_LT(echo, no) << out;
  EXPECT_NE(no, std::string::npos) << out;
  std::string handoff = read("handoff");
  EXPECT_EQ(fs::path(handoff).parent_path().parent_path(), dir_ / "tmp");
  EXPECT_FALSE(fs::exists(handoff)) << handoff;
  EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
}

// A run that a signal ends has not finished its hand-off: nothing of the
// file runs, whatever it holds, and all that was written beside it goes.
TEST_P(ShellIntegration, LinesOfARunEndedByASignalAreNotRun) {
  stand_in(
      "echo 'touch ran' > \"$QUORAL_TYPEAHEAD\"\n"
      "echo 'cut' > \"${QUORAL_TYPEAHEAD%/*}/.quoral-typeahead-left\"\n"
      "kill -XFSZ $$");
  std::string out =
      run("quoral\n"
          "echo \"status=$?\"\n");
  EXPECT_NE(out.find("status=153\n"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(dir_ / "work" / "ran"));
  EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
}

TEST_P(ShellIntegration, NothingQueuedLeavesTheShellAsItWas) {
  stand_in("exit 0");
  std::string out =
      run("quoral\n"
          "echo \"status=$? pwd=$PWD\"\n"
          "fc -ln 1\n");
  EXPECT_NE(out.find("status=0 pwd=" + (dir_ / "work").string() + "\n"), std::string::npos) << out;
  EXPECT_EQ(read("args"), "0|");
  EXPECT_NE(out.find("quoral\necho"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(read("handoff")));
  EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
}

TEST_P(ShellIntegration, TheBreakKeyStillRemovesTheHandOffFile) {
  // As Ctrl+C on a terminal without job control: the signal reaches the
  // program and the shell that waits for it.
  stand_in(
      "echo 'cd ..' > \"$QUORAL_TYPEAHEAD\"\n"
      "kill -INT $PPID $$\n"
      "sleep 5");
  std::string out =
      run("quoral\n"
          "echo \"status=$? after\"\n"
          "trap 'echo mine' INT\n"
          "quoral\n"
          "trap\n");
  EXPECT_NE(out.find("status=130 after\n"), std::string::npos) << out;
  EXPECT_NE(out.find("echo mine"), std::string::npos) << out;  // the shell's own trap is back
  EXPECT_FALSE(fs::exists(read("handoff")));
  EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
}

INSTANTIATE_TEST_SUITE_P(Shells, ShellIntegration,
                         ::testing::Values(Shell{"bash", "bash --norc --noprofile -i"},
                                           Shell{"zsh", "zsh -f -i"}),
                         [](const auto& param_info) { return param_info.param.name; });

}  // namespace

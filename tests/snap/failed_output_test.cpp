// QUORAL-SNAP and QUORAL-CHECK with a standard output that takes nothing (a
// full disk, a closed descriptor): the loss is said on standard error and in
// the exit status, never passed off as a good report.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "snap_program.h"

namespace snap_test {
namespace {

enum class Output { kFull, kClosed };

struct Ended {
  std::string errors;
  int exit_code = -1;  // -1 when a signal ended it
};

// The program run with its standard output on /dev/full or closed, its
// standard error kept.
Ended run_with_output(const std::vector<std::string>& command, Output output) {
  const test_support::ScratchDirectory scratch("quoral-failed-output");
  const std::string err = (scratch.path() / "err").string();
  std::vector<std::string> args = command;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  if (output == Output::kFull)
    posix_spawn_file_actions_addopen(&files, 1, "/dev/full", O_WRONLY, 0);
  else
    posix_spawn_file_actions_addclose(&files, 1);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  Ended ended;
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) ended.exit_code = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&files);
  ended.errors = test_support::file_contents(err);
  return ended;
}

TEST(FailedOutput, EachProgramSaysItAndEndsWithAnError) {
  const test_support::ScratchDirectory dir("quoral-failed-output-files");
  const std::string file = (dir.path() / "menu.ini").string();
  std::ofstream(file, std::ios::binary) << ".PAUSE\r\n.GOTO:NOWHERE\r\n";
  const struct {
    std::vector<std::string> command;
    std::string message;  // the start of the last line on standard error
  } kRuns[] = {
      {{kSnap, file}, "QUORAL-SNAP: cannot write the snapshot to standard output: "},
      {{kSnap, "--format", "svg", "--every-wait", file},
       "QUORAL-SNAP: cannot write the snapshot to standard output: "},
      {{kSnap, "--help"}, "QUORAL-SNAP: cannot write the text to standard output: "},
      {{kCheck, file}, "QUORAL-CHECK: cannot write the findings to standard output: "},
  };
  for (const auto& run : kRuns) {
    for (const Output output : {Output::kFull, Output::kClosed}) {
      const Ended ended = run_with_output(run.command, output);
      SCOPED_TRACE(run.command.back() + (output == Output::kFull ? " to /dev/full" : " closed"));
      EXPECT_EQ(ended.exit_code, 2);
      const size_t last = ended.errors.rfind('\n', ended.errors.size() - 2);
      const std::string line = ended.errors.substr(last == std::string::npos ? 0 : last + 1);
      EXPECT_EQ(line.rfind(run.message, 0), 0u) << ended.errors;
      EXPECT_NE(line.find(output == Output::kFull ? "No space left on device" : "Bad file"),
                std::string::npos)
          << ended.errors;
    }
  }
}

}  // namespace
}  // namespace snap_test

#pragma once
// QUORAL-SNAP run as a user runs it, in a session of its own with no
// terminal and no input, its standard output and error kept.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch_directory.h"

extern char** environ;

namespace snap_test {

inline const std::string kSnap = BIN_DIR "/QUORAL-SNAP";
inline const std::string kCheck = BIN_DIR "/QUORAL-CHECK";
inline const std::filesystem::path kExamples = SOURCE_DIR "/examples";

struct SnapRun {
  std::string output;  // standard output
  std::string errors;  // standard error
  int exit_code = -1;  // -1 when a signal ended it
  long peak_kb = 0;    // its largest resident size
};

// The program (QUORAL-SNAP, or QUORAL-CHECK) with these arguments in the
// directory cwd; its environment without COLORTERM and NO_COLOR, so that
// the ANSI colours are the terminal's 16.
inline SnapRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                           const std::filesystem::path& cwd = kExamples) {
  const test_support::ScratchDirectory scratch("quoral-snap-run");
  const std::string out = (scratch.path() / "out").string(),
                    err = (scratch.path() / "err").string();
  std::vector<std::string> args = {program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    if (!entry.starts_with("COLORTERM=") && !entry.starts_with("NO_COLOR=")) env.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addchdir_np(&files, cwd.c_str());
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  pid_t pid = -1;
  SnapRun run;
  if (posix_spawn(&pid, program.c_str(), &files, &attr, argv.data(), envp.data()) == 0) {
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
    run.peak_kb = usage.ru_maxrss;
  }
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&files);
  run.output = test_support::file_contents(out);
  run.errors = test_support::file_contents(err);
  return run;
}

inline SnapRun run_snap(const std::vector<std::string>& arguments,
                        const std::filesystem::path& cwd = kExamples) {
  return run_program(kSnap, arguments, cwd);
}

}  // namespace snap_test

#pragma once
// A built program run as a script runs it: in a session of its own with no
// terminal, its standard input a file (or nothing), its standard output and
// error kept apart.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/scratch_directory.h"

extern char** environ;

namespace test_support {

struct ProgramOutput {
  std::string output;  // standard output
  std::string errors;  // standard error
  int exit_code = -1;  // -1 when a signal ended it
  int status = 0;      // as waitpid gives it
  long peak_kb = 0;    // its largest resident size
};

struct ProgramRun {
  std::string program;            // the path of the program
  std::vector<std::string> args;  // after the program's name
  std::filesystem::path cwd = ".";
  std::string input = "/dev/null";    // the file on standard input
  std::vector<std::string> drop_env;  // variables left out, e.g. "COLORTERM="
  // The whole environment, where given, in place of this process's.
  std::optional<std::vector<std::string>> env;
};

inline ProgramOutput run_program(const ProgramRun& run) {
  const ScratchDirectory scratch("quoral-program-run");
  const std::string out = (scratch.path() / "out").string(),
                    err = (scratch.path() / "err").string();
  std::vector<std::string> args = {run.program};
  args.insert(args.end(), run.args.begin(), run.args.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = run.env.value_or(std::vector<std::string>{});
  for (char** e = environ; !run.env && *e != nullptr; ++e) {
    const std::string entry(*e);
    bool dropped = false;
    for (const std::string& prefix : run.drop_env) dropped = dropped || entry.starts_with(prefix);
    if (!dropped) env.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addchdir_np(&files, run.cwd.c_str());
  posix_spawn_file_actions_addopen(&files, 0, run.input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  pid_t pid = -1;
  ProgramOutput result;
  if (posix_spawn(&pid, run.program.c_str(), &files, &attr, argv.data(), envp.data()) == 0) {
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    result.status = status;
    if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    result.peak_kb = usage.ru_maxrss;
  }
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&files);
  result.output = file_contents(out);
  result.errors = file_contents(err);
  return result;
}

inline ProgramOutput run_program(const std::string& program, const std::vector<std::string>& args,
                                 const std::filesystem::path& cwd = ".") {
  ProgramRun run;
  run.program = program;
  run.args = args;
  run.cwd = cwd;
  return run_program(run);
}

// The program on `file` in a session of its own, its address space held to
// `limit` bytes: its standard output thrown away, its standard error into
// the file `errors_to`. The status as waitpid gives it; -1 where the wait
// failed.
inline int run_in_address_limit(const std::string& program, const std::string& file,
                                const std::string& errors_to, rlim_t limit) {
  const pid_t child = fork();
  if (child == 0) {
    const rlimit held{limit, limit};
    setrlimit(RLIMIT_AS, &held);
    const int out = open("/dev/null", O_WRONLY),
              error = open(errors_to.c_str(), O_WRONLY | O_CREAT, 0600);
    dup2(out, 1), dup2(error, 2), setsid();
    execl(program.c_str(), program.c_str(), file.c_str(), nullptr);
    _exit(127);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child ? status : -1;
}

}  // namespace test_support

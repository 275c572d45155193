#include "harness/spawn.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "harness/pty_terminal.h"

extern char** environ;

namespace e2e {
namespace {

// What the harness sets before the test's own entries: the same terminal
// wherever the tests run.
const char* const kBaseEnvironment[] = {
    "TERM=xterm-256color", "LC_ALL=C.UTF-8", "COLORTERM", "NO_COLOR", "LINES", "COLUMNS",
    "SSH_CONNECTION",      "SSH_TTY",
};

// The step of the child's setup that failed, sent back with its errno.
enum class Step : int { kChdir, kStdin, kStdout, kStderr, kExec };

struct Failure {
  Step step;  // which
  int error;  // errno
};

// "NAME=value" replaces NAME; "NAME" alone removes it.
void set_entry(std::vector<std::string>& env, const std::string& entry) {
  std::string name = entry.substr(0, entry.find('=')) + '=';
  std::erase_if(env, [&](const std::string& e) { return e.starts_with(name); });
  if (entry.find('=') != std::string::npos) env.push_back(entry);
}

std::vector<std::string> child_environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  for (const char* entry : kBaseEnvironment) set_entry(env, entry);
  for (const std::string& entry : extra) set_entry(env, entry);
  return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

std::string describe(Failure failure, const Launch& launch) {
  std::string what;
  switch (failure.step) {
    case Step::kChdir:
      what = "cannot enter " + launch.cwd;
      break;
    case Step::kStdin:
      what = "cannot open " + launch.stdin_path;
      break;
    case Step::kStdout:
      what = "cannot create " + launch.stdout_path;
      break;
    case Step::kStderr:
      what = "cannot create " + launch.stderr_path;
      break;
    case Step::kExec:
      what = "cannot run " + launch.argv[0];
      break;
  }
  return what + ": " + std::strerror(failure.error);
}

// From here on the child runs: only async-signal-safe calls, nothing
// allocated, every failure reported through the pipe.
[[noreturn]] void fail(int report, Step step) {
  Failure failure{step, errno};
  ssize_t ignored = write(report, &failure, sizeof failure);
  (void)ignored;
  _exit(127);
}

void redirect(int report, Step step, const std::string& path, int fd, int flags) {
  if (path.empty()) return;
  int file = open(path.c_str(), flags, 0644);
  if (file < 0 || dup2(file, fd) < 0) fail(report, step);
  close(file);
}

// A test runner may ignore or block signals (a background job ignores SIGINT);
// the program must start as it would from a shell, or as the test asks.
void reset_signals(const Launch& launch) {
  for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
  for (int sig : launch.ignored) signal(sig, SIG_IGN);
  sigset_t mask;
  sigemptyset(&mask);
  for (int sig : launch.blocked) sigaddset(&mask, sig);
  sigprocmask(SIG_SETMASK, &mask, nullptr);
}

[[noreturn]] void run_child(const Launch& launch, char** argv, char** envp, int report) {
  reset_signals(launch);
  if (!launch.cwd.empty() && chdir(launch.cwd.c_str()) != 0) fail(report, Step::kChdir);
  redirect(report, Step::kStdin, launch.stdin_path, STDIN_FILENO, O_RDONLY);
  redirect(report, Step::kStdout, launch.stdout_path, STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
  redirect(report, Step::kStderr, launch.stderr_path, STDERR_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
  execvpe(argv[0], argv, envp);
  fail(report, Step::kExec);
}

// The child closes its end of the pipe by exec; a Failure arrives otherwise.
std::optional<Failure> read_failure(int report) {
  Failure failure;
  ssize_t n;
  do n = read(report, &failure, sizeof failure);
  while (n < 0 && errno == EINTR);
  if (n != static_cast<ssize_t>(sizeof failure)) return std::nullopt;
  return failure;
}

}  // namespace

Spawned spawn_in_pty(const Launch& launch, const termios& modes) {
  Spawned out;
  if (launch.argv.empty()) return {-1, -1, "nothing to run"};
  std::vector<std::string> args = launch.argv;
  std::vector<std::string> env = child_environment(launch.env);
  std::vector<char*> argv = pointers(args);
  std::vector<char*> envp = pointers(env);
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return {-1, -1, std::string("pipe: ") + std::strerror(errno)};
  termios t = modes;
  winsize size{static_cast<unsigned short>(launch.rows), static_cast<unsigned short>(launch.cols),
               0, 0};
  if (launch.size_unknown) size = winsize{};
  out.pid = forkpty(&out.master, nullptr, &t, &size);
  if (out.pid == 0) {
    close(report[0]);
    run_child(launch, argv.data(), envp.data(), report[1]);
  }
  close(report[1]);
  if (out.pid < 0) out.error = std::string("forkpty: ") + std::strerror(errno);
  if (out.pid > 0) {
    if (std::optional<Failure> failure = read_failure(report[0])) {
      out.error = describe(*failure, launch);
      waitpid(out.pid, nullptr, 0);
      out.pid = -1;
    }
  }
  close(report[0]);
  if (out.master >= 0) {
    fcntl(out.master, F_SETFD, FD_CLOEXEC);  // keep it out of later tests' programs
    fcntl(out.master, F_SETFL, fcntl(out.master, F_GETFL) | O_NONBLOCK);
  }
  return out;
}

}  // namespace e2e

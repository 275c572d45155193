#include "console/programs/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace console {

namespace {

constexpr std::string_view kComspec = "COMSPEC=";
constexpr std::string_view kShell = "SHELL=";  // the user's own shell
constexpr char kSystemShell[] = "/bin/sh";     // the one system(3) runs

// SIGINT and SIGQUIT ignored for as long as it lives, as system(3) has them.
class BreakIgnored {
 public:
  BreakIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &int_);
    sigaction(SIGQUIT, &ignore, &quit_);
  }
  ~BreakIgnored() {
    sigaction(SIGINT, &int_, nullptr);
    sigaction(SIGQUIT, &quit_, nullptr);
  }
  BreakIgnored(const BreakIgnored&) = delete;
  BreakIgnored& operator=(const BreakIgnored&) = delete;

  // The signals that the child is to have with their default actions: the
  // two held off here, unless they were ignored before, and SIGPIPE and
  // SIGXFSZ, which the console ignores for itself.
  sigset_t child_defaults() const {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    sigaddset(&set, SIGXFSZ);
    if (int_.sa_handler != SIG_IGN) sigaddset(&set, SIGINT);
    if (quit_.sa_handler != SIG_IGN) sigaddset(&set, SIGQUIT);
    return set;
  }

 private:
  struct sigaction int_ {};   // SIGINT's handling before
  struct sigaction quit_ {};  // SIGQUIT's
};

void wait_for(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

namespace {

// The value of the first entry that begins exactly with `name` ("NAME=").
std::optional<std::string> entry_of(char** environment, std::string_view name) {
  if (environment == nullptr) return std::nullopt;
  for (char** entry = environment; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    if (text.starts_with(name)) return std::string(text.substr(name.size()));
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> comspec_of(char** environment) {
  return entry_of(environment, kComspec);
}

// Without COMSPEC a command line runs as system(3) runs it, while the
// interactive interpreter that an empty one asks for is the user's own.
std::optional<std::string> command_interpreter(char** environment, std::string_view command) {
  std::optional<std::string> comspec = comspec_of(environment);
  if (comspec) return comspec->empty() ? std::nullopt : comspec;
  if (!command.empty()) return kSystemShell;
  const std::optional<std::string> shell = entry_of(environment, kShell);
  return shell && !shell->empty() ? *shell : kSystemShell;
}

std::vector<std::string> interpreter_arguments(const std::string& comspec,
                                               std::string_view command) {
  if (command.empty()) return {comspec};
  return {comspec, "-c", std::string(command)};
}

void run_and_wait(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  BreakIgnored held;
  const sigset_t defaults = held.child_defaults();
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  pid_t child = -1;
  const int error = posix_spawnp(&child, argv[0], nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (error == 0) wait_for(child);
}

}  // namespace console

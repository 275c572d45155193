#include "harness/multiplexer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <sstream>

namespace e2e {
namespace {

// Keeps the window's last picture after the program ends, and says how it
// ended in a file.
constexpr const char* kKeepWindow = "\"$@\"; echo $? > \"$QUORAL_MUX_STATUS\"; exec sleep 3600";

std::filesystem::path new_directory() {
  static std::atomic<int> count{0};
  // Short: a socket's path has to fit in 108 bytes.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("qmux-" + std::to_string(getpid()) + "-" + std::to_string(count++));
  std::filesystem::create_directories(dir);
  chmod(dir.c_str(), 0700);  // screen refuses a socket directory that others may read
  return dir;
}

// Runs argv and gives its standard output; "" when it fails.
std::string run(const std::vector<std::string>& args) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return "";
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    text.append(buffer, static_cast<size_t>(n));
  }
  close(out[0]);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "";
  return text;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

}  // namespace

Multiplexer::Multiplexer(Kind kind) : kind_(kind), dir_(new_directory()) {
  if (kind_ == kTmux) {
    // No status line; a lone Esc passed on soon, as the programs wait for one.
    std::ofstream(dir_ / "tmux.conf") << "set -g status off\nset -g escape-time 10\n";
  } else {
    std::ofstream(dir_ / "screenrc") << "startup_message off\nhardstatus ignore\n";
  }
}

Multiplexer::~Multiplexer() {
  if (kind_ == kTmux)
    run({"tmux", "-S", (dir_ / "s").string(), "kill-server"});
  else
    command({"quit"});
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

std::vector<std::string> Multiplexer::base_command() const {
  if (kind_ == kTmux)
    return {"tmux", "-S", (dir_ / "s").string(), "-f", (dir_ / "tmux.conf").string()};
  return {"screen", "-S", "e2e", "-c", (dir_ / "screenrc").string()};
}

Launch Multiplexer::launch(const std::vector<std::string>& program, Launch base,
                           const std::vector<std::string>& inner_env) const {
  std::vector<std::string> argv = base_command();
  if (kind_ == kTmux) argv.insert(argv.end(), {"new-session", "-s", "e2e"});
  // env takes its options (the removals) before the settings.
  argv.push_back("env");
  for (const std::string& entry : inner_env)
    if (entry.find('=') == std::string::npos) argv.insert(argv.end(), {"-u", entry});
  argv.push_back("QUORAL_MUX_STATUS=" + (dir_ / "status").string());
  for (const std::string& entry : inner_env)
    if (entry.find('=') != std::string::npos) argv.push_back(entry);
  argv.insert(argv.end(), {"sh", "-c", kKeepWindow, "sh"});
  argv.insert(argv.end(), program.begin(), program.end());
  base.argv = argv;
  base.env.push_back("SCREENDIR=" + dir_.string());
  base.env.push_back("TMUX");  // not inside the tests' own tmux, if any
  base.env.push_back("STY");
  return base;
}

std::string Multiplexer::command(const std::vector<std::string>& args) const {
  std::vector<std::string> argv;
  if (kind_ == kTmux) {
    argv = {"tmux", "-S", (dir_ / "s").string()};
  } else {
    argv = {"env", "SCREENDIR=" + dir_.string(), "screen", "-S", "e2e", "-X"};
  }
  argv.insert(argv.end(), args.begin(), args.end());
  return run(argv);
}

std::string Multiplexer::capture() const {
  if (kind_ == kTmux) return command({"capture-pane", "-p", "-t", "e2e"});
  const std::filesystem::path file = dir_ / "hardcopy";
  std::filesystem::remove(file);
  command({"hardcopy", file.string()});
  // The session writes the file after the command returns.
  std::string text;
  for (int tries = 0; tries < 100 && (text = read_file(file)).empty(); ++tries) usleep(20 * 1000);
  return text;
}

std::optional<int> Multiplexer::inner_exit() const {
  const std::string text = read_file(dir_ / "status");
  if (text.empty()) return std::nullopt;
  return std::stoi(text);
}

}  // namespace e2e

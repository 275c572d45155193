#include "console/programs/integration_hint.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

// Where the build installs the shell integration.
#ifndef QUORAL_DATA_DIR
#define QUORAL_DATA_DIR "/usr/share/quoral"
#endif

namespace console {

namespace {

// A path with its links resolved; none where nothing is there.
std::string real_path(const std::string& path) {
  char real[PATH_MAX];
  return realpath(path.c_str(), real) == nullptr ? std::string() : std::string(real);
}

// The directory of the running program, with its final "/".
std::string program_directory() {
  char exe[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return "";
  std::string path(exe, static_cast<size_t>(n));
  return path.erase(path.rfind('/') + 1);
}

// The installed file of that name: beside the program, as a package or an
// install under any prefix lays it out; else where this build installs it,
// which a program run from its build tree names too.
std::string installed(const std::string& name) {
  const std::string beside = program_directory();
  if (!beside.empty()) {
    const std::string found = real_path(beside + "../share/quoral/" + name);
    if (!found.empty()) return found;
  }
  const std::string configured = std::string(QUORAL_DATA_DIR) + "/" + name;
  const std::string found = real_path(configured);
  return found.empty() ? configured : found;
}

std::string sourced(const std::string& file, const std::string& startup) {
  return "add \"source " + file + "\" to " + startup;
}

}  // namespace

std::string integration_hint(const char* user_shell) {
  const std::string shell = user_shell == nullptr ? "" : user_shell;
  const std::string name = shell.substr(shell.rfind('/') + 1);
  const std::string posix = installed("quoral.sh"), fish = installed("quoral.fish");
  if (name == "bash") return sourced(posix, "~/.bashrc");
  if (name == "zsh") return sourced(posix, "~/.zshrc");
  if (name == "fish") return sourced(fish, "~/.config/fish/config.fish");
  return sourced(posix, "~/.bashrc or ~/.zshrc") + " (for fish, " +
         sourced(fish, "~/.config/fish/config.fish") + ")";
}

std::string refused_line(std::string_view program, std::string_view hint) {
  return std::string(program) +
         ": the keystrokes could not be handed to the shell; to set up the shell integration, " +
         std::string(hint) + " and start menus with the quoral function\n";
}

}  // namespace console

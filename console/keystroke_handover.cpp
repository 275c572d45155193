#include "console/keystroke_handover.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "console/tty_io.h"
#include "console/typeahead.h"

namespace console {

namespace {

bool write_file(const char* path, std::string_view text) {
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = tty_io::write_all(fd, text);
  return close(fd) == 0 && written;
}

bool push_byte(int fd, char byte) {
  int result;
  do result = ioctl(fd, TIOCSTI, &byte);
  while (result < 0 && errno == EINTR);
  return result == 0;
}

// Keys still waiting are discarded first, as the PC empties its queue. A
// push refused halfway (the kernel allows none, or only some) is taken back
// whole, so that the shell never reads part of the text.
bool push_input(const InputTerminal& terminal, std::string_view keystrokes) {
  if (terminal.fd < 0) return false;
  const uint8_t erase = terminal.has_modes ? terminal.found.c_cc[VERASE] : 127;
  const bool icrnl = terminal.has_modes && (terminal.found.c_iflag & ICRNL);
  const std::string bytes = terminal_input(keystrokes, erase, icrnl);
  if (bytes.size() > kTerminalInputMax) return false;
  tcflush(terminal.fd, TCIFLUSH);
  for (char byte : bytes) {
    if (push_byte(terminal.fd, byte)) continue;
    tcflush(terminal.fd, TCIFLUSH);
    return false;
  }
  return true;
}

}  // namespace

Handed hand_to_shell(std::string_view keystrokes, const char* typeahead_file,
                     const InputTerminal& terminal) {
  if (typeahead_file != nullptr && *typeahead_file != '\0' &&
      write_file(typeahead_file, typeahead_file_text(keystrokes)))
    return Handed::kFile;
  if (push_input(terminal, keystrokes)) return Handed::kTerminal;
  return Handed::kRefused;
}

std::string installed_shell_script() {
  char exe[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return "";
  std::string path(exe, static_cast<size_t>(n));
  path.erase(path.rfind('/') + 1);
  path += "../share/quoral/quoral.sh";
  char real[PATH_MAX];
  if (realpath(path.c_str(), real) == nullptr) return "";
  return real;
}

std::string refused_line(std::string_view program, std::string_view script) {
  const std::string source =
      script.empty() ? "the quoral.sh of the installation (in share/quoral)" : std::string(script);
  return std::string(program) +
         ": the keystrokes could not be handed to the shell; to set up the shell integration, "
         "add \"source " +
         source + "\" to ~/.bashrc or ~/.zshrc and start menus with the quoral function\n";
}

}  // namespace console

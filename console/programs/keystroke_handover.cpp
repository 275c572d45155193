#include "console/programs/keystroke_handover.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "console/programs/typeahead.h"
#include "console/terminal/tty_io.h"

namespace console {

namespace {

// The shell integration makes the file before the program starts; anything
// else at the path (nothing, a FIFO, a device, a symlink) is not its file,
// and is left alone: an open of a FIFO with no reader would never return.
bool is_handoff_file(const char* path) {
  struct stat file {};
  return lstat(path, &file) == 0 && S_ISREG(file.st_mode);
}

// The directory part of path, where the new file is made: rename(2) only
// replaces a name within one file system.
std::string directory_of(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

// All or nothing: the text goes to a new private file beside the path and
// is renamed over it once whole, so that whoever reads the path (the shell
// integration, after a sudden end too) finds the old file or the whole
// text, never a part of it.
bool write_file(const char* path, std::string_view text) {
  if (!is_handoff_file(path)) return false;
  std::string temporary = directory_of(path) + "/.quoral-typeahead-XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);  // mode 0600, O_EXCL: no symlink followed
  if (fd < 0) return false;
  const bool written = tty_io::write_all(fd, text);
  if (close(fd) == 0 && written && rename(temporary.c_str(), path) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

bool push_byte(int fd, char byte) {
  int result;
  do result = ioctl(fd, TIOCSTI, &byte);
  while (result < 0 && errno == EINTR);
  return result == 0;
}

// Pushed bytes pass the terminal's line discipline as typed ones do: with
// ISIG on, an interrupt, quit or suspend character among them would signal
// this program, not reach the shell. Off while pushing, such a byte is
// queued as itself, and the shell reads it as the key it stands for.
class SignalCharactersOff {
 public:
  explicit SignalCharactersOff(int fd) : fd_(fd) {
    if (tcgetattr(fd, &before_) != 0 || (before_.c_lflag & ISIG) == 0) return;
    termios pushing = before_;
    pushing.c_lflag &= ~static_cast<tcflag_t>(ISIG);
    changed_ = tcsetattr(fd, TCSANOW, &pushing) == 0;
  }
  ~SignalCharactersOff() {
    if (changed_) tcsetattr(fd_, TCSANOW, &before_);
  }
  SignalCharactersOff(const SignalCharactersOff&) = delete;
  SignalCharactersOff& operator=(const SignalCharactersOff&) = delete;

 private:
  int fd_;
  termios before_{};
  bool changed_ = false;
};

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
  const SignalCharactersOff quiet(terminal.fd);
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

}  // namespace console

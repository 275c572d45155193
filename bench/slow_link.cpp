// A slow link between a terminal and a program, as a remote login makes
// one: the program runs in a pseudo-terminal of its own, and every byte
// between it and this program's terminal arrives a fixed delay after it was
// sent, each way. The window size is passed on, as ssh passes it.
//
//   slow_link MILLISECONDS PROGRAM [ARGUMENT...]
//
// Ends with the program's exit code (128 + the signal that ended it) once
// the last of its output has crossed the link.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Bytes on their way one direction, each piece with the time it arrives.
struct Direction {
  int from = -1;
  int to = -1;
  std::deque<std::pair<Clock::time_point, std::string>> under_way;
  bool closed = false;  // nothing more comes from `from`
};

void write_all(int fd, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// Writes what has arrived by now.
void deliver(Direction& d) {
  while (!d.under_way.empty() && d.under_way.front().first <= Clock::now()) {
    write_all(d.to, d.under_way.front().second);
    d.under_way.pop_front();
  }
}

// Reads what is there to send, if anything.
void take(Direction& d, Clock::duration delay) {
  char buffer[4096];
  const ssize_t n = read(d.from, buffer, sizeof buffer);
  if (n > 0) {
    d.under_way.emplace_back(Clock::now() + delay, std::string(buffer, static_cast<size_t>(n)));
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    d.closed = true;  // EIO from the master: the program's side has closed
  }
}

int poll_timeout(const Direction& a, const Direction& b) {
  Clock::time_point next = Clock::now() + std::chrono::seconds(1);
  for (const Direction* d : {&a, &b})
    if (!d->under_way.empty() && d->under_way.front().first < next)
      next = d->under_way.front().first;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now());
  return ms.count() < 0 ? 0 : static_cast<int>(ms.count()) + 1;
}

int exit_code_of(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: slow_link MILLISECONDS PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const auto delay = std::chrono::milliseconds(std::atoi(argv[1]));
  winsize size{};
  ioctl(STDIN_FILENO, TIOCGWINSZ, &size);
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, size.ws_row != 0 ? &size : nullptr);
  if (child < 0) return 2;
  if (child == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  // This side passes every byte through untouched, as a remote login's
  // client does; the program's own terminal does the rest.
  termios found{};
  const bool is_terminal = tcgetattr(STDIN_FILENO, &found) == 0;
  if (is_terminal) {
    termios raw = found;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  Direction keys{STDIN_FILENO, master, {}, false};
  Direction screen{master, STDOUT_FILENO, {}, false};
  while (!screen.closed || !screen.under_way.empty()) {
    pollfd fds[2] = {{keys.from, static_cast<short>(keys.closed ? 0 : POLLIN), 0},
                     {screen.from, static_cast<short>(screen.closed ? 0 : POLLIN), 0}};
    if (poll(fds, 2, poll_timeout(keys, screen)) < 0 && errno != EINTR) break;
    if (fds[0].revents & (POLLIN | POLLHUP)) take(keys, delay);
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) take(screen, delay);
    deliver(keys);
    deliver(screen);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (is_terminal) tcsetattr(STDIN_FILENO, TCSANOW, &found);
  return exit_code_of(status);
}

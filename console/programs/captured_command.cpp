#include "console/programs/captured_command.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace console {

namespace {

// How often a quiet pipe is left to see whether the child has ended: a job
// that it started in the background may hold the pipe open for ever.
constexpr int kExitCheckMs = 50;
constexpr size_t kChunk = 4096;

using Each = std::function<void(std::string_view)>;

// One read of the pipe, of at most limit bytes, given to each: how many
// there were; 0 at its end or on an error.
size_t read_once(int fd, size_t limit, const Each& each) {
  char buffer[kChunk];
  for (;;) {
    const ssize_t n = read(fd, buffer, std::min(limit, kChunk));
    if (n > 0) {
      each(std::string_view(buffer, static_cast<size_t>(n)));
      return static_cast<size_t>(n);
    }
    if (n == 0 || errno != EINTR) return 0;
  }
}

// What the pipe holds as the child ends, and no more: a job it left may
// write on without end.
void read_what_is_left(int fd, const Each& each) {
  int left = 0;
  if (ioctl(fd, FIONREAD, &left) < 0) return;
  for (auto n = static_cast<size_t>(left); n > 0;) {
    const size_t got = read_once(fd, n, each);
    if (got == 0) return;
    n -= got;
  }
}

bool has_ended(pid_t child) {
  int status = 0;
  pid_t got;
  while ((got = waitpid(child, &status, WNOHANG)) < 0 && errno == EINTR) {
  }
  return got != 0;  // ended, or no child of ours to wait for
}

// Everything the child writes, until it has ended.
void read_until_ended(int fd, pid_t child, const Each& each) {
  pollfd p{fd, POLLIN, 0};
  for (;;) {
    const int ready = poll(&p, 1, kExitCheckMs);
    if (ready < 0 && errno != EINTR) break;
    if (ready > 0 && read_once(fd, kChunk, each) == 0) break;  // every writer is gone
    if (has_ended(child)) return read_what_is_left(fd, each);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

void run_captured(const std::vector<std::string>& arguments,
                  const std::function<void(std::string_view)>& each) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) < 0) return;

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&files, pipe_fds[1], 1);
  posix_spawn_file_actions_adddup2(&files, pipe_fds[1], 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  pid_t child = -1;
  const int error = posix_spawnp(&child, argv[0], &files, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&files);
  close(pipe_fds[1]);
  if (error == 0) read_until_ended(pipe_fds[0], child, each);
  close(pipe_fds[0]);
}

}  // namespace console

#include "harness/pty_terminal.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ostream>
#include <string>
#include <utility>

#include "harness/spawn.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr Ms kSlice{20};             // how often a wait looks for the program's end
constexpr Ms kSettle{30};            // a pause in the output that ends a frame on its way
constexpr Ms kSettleAtMost{300};     // output that never pauses is read this long, no longer
constexpr Ms kReplyTimeout{1000};    // an answer the program does not take is dropped
constexpr Ms kDrainAfterExit{1000};  // a descendant holding the terminal open delays no longer

int millis(Clock::duration d) {
  return static_cast<int>(std::max<long long>(0, std::chrono::ceil<Ms>(d).count()));
}

}  // namespace

PtyTerminal::PtyTerminal(const Launch& launch) : emulator_(launch.rows, launch.cols) {
  answering_ = launch.answer;
  reply_delay_ = launch.reply_delay;
  keyboard_protocol_ = launch.keyboard_protocol;
  emulator_.feed(launch.prefill);
  Spawned spawned = spawn_in_pty(launch, initial_modes_);
  master_ = spawned.master;
  pid_ = spawned.pid;
  error_ = spawned.error;
}

PtyTerminal::~PtyTerminal() {
  kill_all();
}

// The terminal's foreground group (a job a shell started) and the program's
// own group, then the hang-up of closing the master for anything left.
void PtyTerminal::kill_all() {
  if (master_ >= 0) {
    pid_t foreground = tcgetpgrp(master_);
    if (foreground > 0 && foreground != getpgrp()) kill(-foreground, SIGKILL);
  }
  if (pid_ > 0 && !status_) kill(-pid_, SIGKILL);
  if (master_ >= 0) close(master_);
  if (pid_ > 0 && !status_) waitpid(pid_, nullptr, 0);
}

bool PtyTerminal::type(std::string_view bytes, Ms timeout) {
  Clock::time_point deadline = Clock::now() + timeout;
  while (!bytes.empty() && master_ >= 0) {
    ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
      return false;
    } else if (Clock::now() >= deadline) {
      return false;
    } else {
      // The input queue is full: read output meanwhile, the program may be
      // blocked writing it.
      pollfd p{master_, POLLIN | POLLOUT, 0};
      if (poll(&p, 1, millis(kSlice)) > 0 && (p.revents & POLLIN)) read_available();
    }
  }
  return bytes.empty();
}

bool PtyTerminal::pump(Ms at_most) {
  bool got = false;
  send_due_replies();
  if (master_ >= 0 && !hung_up_) {
    pollfd p{master_, POLLIN, 0};
    const int due = ms_until_reply_due();
    const int wait = due >= 0 ? std::min(due, millis(at_most)) : millis(at_most);
    if (poll(&p, 1, wait) > 0) got = read_available();
    send_due_replies();
  } else if (!status_ && pid_ > 0) {
    poll(nullptr, 0, millis(at_most));  // nothing to read: only the end to wait for
  }
  reap();
  return got;
}

bool PtyTerminal::read_available() {
  bool got = false;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) {
      take(std::string_view(buffer, static_cast<size_t>(n)));
      got = true;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      // EIO (or end of file) once no process holds the slave side open; the
      // kernel delivers all output before that.
      if (n == 0 || errno != EAGAIN) hung_up_ = true;
      return got;
    }
  }
}

void PtyTerminal::take(std::string_view bytes) {
  output_.append(bytes);
  if (keyboard_protocol_) return answer(take_with_keyboard_protocol(bytes));
  emulator_.feed(bytes);
  answer_queries();
}

// The protocol's sequences taken out of the bytes, the rest fed to the
// emulator; the answers in the order of the queries.
std::string PtyTerminal::take_with_keyboard_protocol(std::string_view bytes) {
  std::string in = std::exchange(unread_, {}) + std::string(bytes);
  std::string replies;
  size_t fed = 0;
  for (size_t at = in.find('\x1b'); at != std::string::npos; at = in.find('\x1b', at + 1)) {
    size_t end = at + 1;
    if (end < in.size() && in[end] != '[') continue;  // no control sequence
    if (end < in.size()) ++end;
    if (end < in.size() && std::string_view("?<>=").find(in[end]) != std::string_view::npos) ++end;
    while (end < in.size() && ((in[end] >= '0' && in[end] <= '9') || in[end] == ';')) ++end;
    if (end == in.size()) {  // cut by the read: the rest comes with the next
      unread_ = in.substr(at);
      in.resize(at);
      break;
    }
    if (end < at + 3 || in[at + 1] != '[' || in[end] != 'u') continue;
    const char kind = in[at + 2];
    if (std::string_view("?<>=").find(kind) == std::string_view::npos) continue;
    emulator_.feed(std::string_view(in).substr(fed, at - fed));
    replies += emulator_.take_replies();
    replies += keyboard_protocol(kind, std::string_view(in).substr(at + 3, end - at - 3));
    fed = end + 1;
  }
  emulator_.feed(std::string_view(in).substr(std::min(fed, in.size())));
  return replies + emulator_.take_replies();
}

// The protocol's query, push, pop and set, on the stack of flags.
std::string PtyTerminal::keyboard_protocol(char kind, std::string_view params) {
  const std::string first(params.substr(0, params.find(';')));
  const int n = first.empty() ? -1 : std::stoi(first);
  switch (kind) {
    case '?':
      return "\x1b[?" + std::to_string(keyboard_flags_.empty() ? 0 : keyboard_flags_.back()) + "u";
    case '>':
      keyboard_flags_.push_back(std::max(n, 0));
      break;
    case '<':
      keyboard_flags_.resize(
          keyboard_flags_.size() -
          std::min<size_t>(n < 0 ? 1 : static_cast<size_t>(n), keyboard_flags_.size()));
      break;
    default:  // '=': the flags in force replaced
      if (keyboard_flags_.empty()) keyboard_flags_.push_back(0);
      keyboard_flags_.back() = std::max(n, 0);
  }
  return "";
}

void PtyTerminal::answer_queries() {
  answer(emulator_.take_replies());
}

void PtyTerminal::answer(std::string replies) {
  if (replies.empty()) return;
  if (!answering_) {
    withheld_ += replies;
    return;
  }
  if (reply_delay_ > Ms(0) || !delayed_.empty()) {  // in order, after those on their way
    delayed_.emplace_back(Clock::now() + reply_delay_, std::move(replies));
    return;
  }
  send_reply(replies);
}

void PtyTerminal::send_due_replies() {
  while (!delayed_.empty() && delayed_.front().first <= Clock::now()) {
    send_reply(delayed_.front().second);
    delayed_.erase(delayed_.begin());
  }
}

int PtyTerminal::ms_until_reply_due() const {
  return delayed_.empty() ? -1 : millis(delayed_.front().first - Clock::now());
}

void PtyTerminal::send_reply(std::string_view replies) {
  std::string_view rest = replies;
  Clock::time_point deadline = Clock::now() + kReplyTimeout;
  while (!rest.empty() && Clock::now() < deadline) {
    ssize_t n = write(master_, rest.data(), rest.size());
    if (n > 0) {
      rest.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
      return;
    } else {
      pollfd p{master_, POLLOUT, 0};
      poll(&p, 1, millis(kSlice));
    }
  }
}

void PtyTerminal::reap() {
  if (pid_ <= 0 || status_) return;
  int raw;
  if (waitpid(pid_, &raw, WNOHANG) != pid_) return;
  modes_at_exit_ = modes_now();
  status_ = WIFSIGNALED(raw) ? ExitStatus{-1, WTERMSIG(raw)} : ExitStatus{WEXITSTATUS(raw), 0};
}

bool PtyTerminal::wait_for(const std::function<bool()>& condition, Ms timeout) {
  Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    if (condition()) {
      // A frame can reach the pseudo-terminal in pieces: take the rest of
      // what is on its way, so that the cursor and the cells after the text
      // waited for are read too.
      const Clock::time_point settled_by = Clock::now() + kSettleAtMost;
      while (pump(kSettle) && Clock::now() < settled_by) {
      }
      return true;
    }
    if (hung_up_ && (status_ || pid_ <= 0)) return false;  // nothing can change any more
    Clock::duration left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return false;
    pump(std::min(std::chrono::ceil<Ms>(left), kSlice));
  }
}

bool PtyTerminal::wait_for_text(std::string_view text, Ms timeout) {
  return wait_for([&] { return emulator_.find_text(text).has_value(); }, timeout);
}

bool PtyTerminal::wait_for_text(int row, std::string_view text, Ms timeout) {
  return wait_for([&] { return emulator_.row_text(row).find(text) != std::string::npos; }, timeout);
}

bool PtyTerminal::wait_quiet(Ms quiet, Ms timeout) {
  Clock::time_point start = Clock::now();
  Clock::time_point last_output = start;
  for (;;) {
    Clock::time_point now = Clock::now();
    if (now - last_output >= quiet) return true;
    if (hung_up_ && (status_ || pid_ <= 0)) return true;  // no more output can come
    if (now - start >= timeout) return false;
    Clock::duration slice = std::min(quiet - (now - last_output), timeout - (now - start));
    if (pump(std::chrono::ceil<Ms>(slice))) last_output = Clock::now();
  }
}

std::optional<ExitStatus> PtyTerminal::wait_exit(Ms timeout) {
  Clock::time_point deadline = Clock::now() + timeout;
  if (!wait_for([&] { return status_.has_value(); }, timeout)) return std::nullopt;
  Clock::duration left = std::max(deadline - Clock::now(), Clock::duration::zero());
  wait_for([&] { return hung_up_; }, std::min(std::chrono::ceil<Ms>(left), kDrainAfterExit));
  return status_;
}

std::optional<termios> PtyTerminal::modes_now() const {
  // On Linux the master side reports the slave side's modes, even once the
  // program has closed it.
  termios t;
  if (master_ < 0 || tcgetattr(master_, &t) != 0) return std::nullopt;
  return t;
}

pid_t PtyTerminal::foreground_group() const {
  return master_ >= 0 ? tcgetpgrp(master_) : -1;
}

pid_t PtyTerminal::wait_for_job(Ms timeout) {
  pid_t job = -1;
  wait_for(
      [&] {
        const pid_t group = foreground_group();
        if (group > 0 && group != pid_) job = group;
        return job > 0;
      },
      timeout);
  return job;
}

void PtyTerminal::resize(int rows, int cols) {
  emulator_.resize(rows, cols);
  winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(cols), 0, 0};
  if (master_ >= 0) ioctl(master_, TIOCSWINSZ, &size);
}

void PtyTerminal::send_signal(int sig) {
  if (pid_ > 0 && !status_) kill(pid_, sig);
}

std::ostream& operator<<(std::ostream& out, ExitStatus status) {
  if (status.signal != 0) return out << "signal " << status.signal;
  return out << "exit " << status.code;
}

}  // namespace e2e

#include "probes.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

extern char** environ;

namespace bench {

namespace {

using e2e::Ms;

constexpr Ms kGiveUp{15000};  // a run that shows nothing by then has failed

// Seconds since the epoch, the scale of strace's -ttt stamps, so that wire_of can compare the two.
// The steady clock has another zero point and would not do here.
double wall_seconds() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// One line of strace -f -ttt -y: the time and the bytes of a write to the
// terminal, or nothing.
struct Traced {
  double at = 0;
  long bytes = 0;
  bool query = false;  // nothing but the queries: cursor position, device attributes, key flags
};

bool only_queries(std::string text) {
  for (const char* q : {"\\33[6n", "\\33[c", "\\33[?u"})
    for (size_t at; (at = text.find(q)) != std::string::npos;) text.erase(at, std::strlen(q));
  return text.empty();
}
std::optional<Traced> terminal_write(const std::string& line) {
  const size_t call = line.find(" write");
  if (call == std::string::npos) return std::nullopt;
  const size_t open = line.find('(', call);
  const size_t fd_end = line.find('>', open);
  if (open == std::string::npos || fd_end == std::string::npos) return std::nullopt;
  const std::string fd = line.substr(open, fd_end - open);
  if (fd.find("</dev/pts/") == std::string::npos && fd.find("</dev/tty") == std::string::npos)
    return std::nullopt;
  const size_t result = line.rfind(" = ");
  if (result == std::string::npos) return std::nullopt;
  const long bytes = std::atol(line.c_str() + result + 3);
  if (bytes <= 0) return std::nullopt;
  std::istringstream fields(line);
  std::string first, second;
  fields >> first >> second;  // pid, then the time
  const size_t quote = line.find('"', fd_end);
  const size_t close = line.find("\", ", quote + 1);
  const bool query = quote != std::string::npos && close != std::string::npos &&
                     only_queries(line.substr(quote + 1, close - quote - 1));
  return Traced{std::atof(second.c_str()), bytes, query};
}

// A "Name:   value kB" line's value in a file of /proc; -1 where there is none.
long read_field(const std::string& file, const std::string& field) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  return -1;
}

// Time on a processor (ns) and the number of times put on one.
std::optional<std::pair<double, long>> schedstat(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  double run_ns = 0, wait_ns = 0;
  long slices = 0;
  if (!(in >> run_ns >> wait_ns >> slices)) return std::nullopt;
  return std::make_pair(run_ns, slices);
}

}  // namespace

double ms_since(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double, std::milli>(end - start).count();
}

std::optional<Clock::time_point> wait_frame(e2e::PtyTerminal& term, const std::string& ready,
                                            Clock::time_point start, Ms quiet) {
  Clock::time_point last = start;
  bool seen = false;
  while (Clock::now() - start < kGiveUp) {
    if (term.pump(Ms(20))) last = Clock::now();
    if (!seen) seen = term.screen().find_text(ready).has_value();
    if (seen && Clock::now() - last >= quiet) return last;
    if (term.exited()) return std::nullopt;
  }
  return std::nullopt;
}

std::optional<double> first_frame_ms(const Subject& s) {
  // Taken before the terminal is made, so that starting the process is part of the figure.
  const Clock::time_point start = Clock::now();
  e2e::PtyTerminal term(s.launch);
  if (!term.started()) return std::nullopt;
  const std::optional<Clock::time_point> last = wait_frame(term, s.ready_text, start);
  if (!last) return std::nullopt;
  term.type(s.end_key);
  term.wait_exit(Ms(3000));
  return ms_since(start, *last);
}

WirePhases wire_of(const e2e::Launch& launch, const std::string& ready_text,
                   const std::string& key) {
  const std::string log = "/tmp/quoral-bench-strace-" + std::to_string(getpid());
  e2e::Launch traced = launch;
  // -f follows child processes too, and -o keeps strace's own lines out of the terminal being
  // measured.
  traced.argv = {"strace", "-f", "-qq", "-ttt", "-y", "-e", "trace=write,writev", "-o", log};
  traced.argv.insert(traced.argv.end(), launch.argv.begin(), launch.argv.end());
  WirePhases phases;
  double key_at = 0, end_at = 0;
  {
    e2e::PtyTerminal term(traced);
    if (!term.started() || !wait_frame(term, ready_text, Clock::now(), Ms(400))) return phases;
    // Taken before the key is typed, so that no write answering it can carry an earlier stamp.
    key_at = wall_seconds();
    term.type(key);
    term.wait_quiet(Ms(400));
    end_at = wall_seconds();
  }  // ended here: its log is complete
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    const std::optional<Traced> w = terminal_write(line);
    if (!w) continue;
    // With key_at 100.0 and end_at 100.5, a write at 99.9 belongs to the first frame, one at 100.2
    // to the key, and one at 100.7, from the program's ending, is dropped.
    Wire& phase = w->at < key_at ? phases.first : phases.after_key;
    if (w->at >= end_at) continue;
    if (w->query) {
      phase.query_bytes += w->bytes;
      continue;
    }
    phase.bytes += w->bytes;
    ++phase.writes;
  }
  unlink(log.c_str());
  phases.ok = true;
  return phases;
}

std::optional<Memory> memory_at_first_frame(const Subject& s) {
  e2e::PtyTerminal term(s.launch);
  if (!term.started() || !wait_frame(term, s.ready_text, Clock::now())) return std::nullopt;
  const std::string rollup = "/proc/" + std::to_string(term.pid()) + "/smaps_rollup";
  const long clean = read_field(rollup, "Private_Clean"),
             dirty = read_field(rollup, "Private_Dirty");
  const long peak = read_field("/proc/" + std::to_string(term.pid()) + "/status", "VmHWM");
  term.type(s.end_key);
  term.wait_exit(Ms(3000));
  if (clean < 0 || dirty < 0 || peak < 0) return std::nullopt;
  return Memory{clean + dirty, peak};
}

std::vector<Idle> idle_of(const std::vector<Subject>& subjects, int seconds) {
  std::vector<std::unique_ptr<e2e::PtyTerminal>> terms;
  std::vector<std::optional<std::pair<double, long>>> before;
  for (const Subject& s : subjects) {
    terms.push_back(std::make_unique<e2e::PtyTerminal>(s.launch));
    const bool ready = terms.back()->started() &&
                       wait_frame(*terms.back(), s.ready_text, Clock::now()).has_value();
    before.push_back(ready ? schedstat(terms.back()->pid()) : std::nullopt);
  }
  // Subjects that cannot be measured keep the -1 values of Idle, and the result stays in the order
  // of the subjects.
  std::vector<Idle> idle(subjects.size());
  const Clock::time_point start = Clock::now();
  for (size_t i = 0; i < subjects.size(); ++i)
    if (before[i]) before[i] = schedstat(terms[i]->pid());  // from the same moment on
  // The time spent on the readings above is taken off, so the wait ends `seconds` after start.
  std::this_thread::sleep_for(std::chrono::seconds(seconds) - (Clock::now() - start));
  for (size_t i = 0; i < subjects.size(); ++i) {
    const auto after = schedstat(terms[i]->pid());
    if (!before[i] || !after) continue;
    idle[i] = Idle{(after->first - before[i]->first) / 1e6, after->second - before[i]->second};
  }
  return idle;
}

std::optional<double> esc_to_end_ms(const e2e::Launch& launch, const std::string& ready_text) {
  e2e::PtyTerminal term(launch);
  if (!term.started() || !wait_frame(term, ready_text, Clock::now())) return std::nullopt;
  const Clock::time_point typed = Clock::now();
  // A lone ESC byte also begins the sequences of arrow and function keys, so any time a program
  // holds it back to tell them apart is in the figure. The loop below keeps reading, so that the
  // program cannot block on its last output.
  term.type("\x1b");
  while (!term.exited() && Clock::now() - typed < Ms(5000)) term.pump(Ms(2));
  if (!term.exited()) return std::nullopt;
  return ms_since(typed, Clock::now());
}

Headless run_headless(const std::vector<std::string>& argv, const std::string& in,
                      const std::string& out) {
  std::vector<char*> args;
  // The pointers lead into argv's strings, which must outlive the exec; exec takes char* but does
  // not change the text.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();  // no controlling terminal: /dev/tty cannot be opened
    const int input = open(in.c_str(), O_RDONLY);
    const int output = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit leaves the parent's exit handlers and buffered output, copied by the fork, alone. The
    // code 127 tells the parent that the program never ran.
    if (input < 0 || output < 0) _exit(127);
    dup2(input, 0), dup2(output, 1);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return Headless{};
  // Any exit code but 127 counts as a run, and so does death by a signal.
  const bool ended = WIFEXITED(status) ? WEXITSTATUS(status) != 127 : WIFSIGNALED(status);
  return Headless{ms_since(start, Clock::now()), usage.ru_maxrss, ended};
}

std::optional<double> spawn_to_exit_ms(const std::vector<std::string>& argv, const std::string& out,
                                       const std::string& err) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // The streams are opened first, as a shell's redirections are: the
  // program's start is the spawn.
  const int streams[3] = {open("/dev/null", O_RDONLY | O_CLOEXEC),
                          open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644),
                          open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // The copies on 0, 1 and 2 lose the close-on-exec flag, while the originals close themselves at
  // the exec.
  for (int fd = 0; fd < 3; ++fd) posix_spawn_file_actions_adddup2(&files, streams[fd], fd);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  const Clock::time_point start = Clock::now();
  pid_t pid = -1;
  // Takes args[0] as a path and does not search PATH, unlike execvp above. Errors come back as the
  // return value.
  const int error = posix_spawn(&pid, args[0], &files, &attr, args.data(), environ);
  int status = 0;
  const bool ended = error == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status);
  const Clock::time_point end = Clock::now();
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&files);
  for (int fd : streams) close(fd);
  if (!ended) return std::nullopt;
  return ms_since(start, end);
}

Stream stream_to_end(const e2e::Launch& launch) {
  Stream out;
  const Clock::time_point start = Clock::now();
  e2e::PtyTerminal term(launch);
  if (!term.started()) return out;
  const std::optional<e2e::ExitStatus> end = term.wait_exit(Ms(120000));
  if (!end || end->code != 0) return out;
  // Taken before the frames are counted, so that the search through the output is not in the time.
  out.ms = ms_since(start, Clock::now());
  const std::string& bytes = term.output();
  for (size_t at = bytes.find("\x1b[?25h"); at != std::string::npos;
       at = bytes.find("\x1b[?25h", at + 1))
    ++out.frames;
  out.ok = true;
  return out;
}

}  // namespace bench

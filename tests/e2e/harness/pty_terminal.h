#pragma once
// A program running in a pseudo-terminal, its screen read through libvterm.
//
//   e2e::PtyTerminal term({.argv = {BIN_DIR "/VELTIS", "Hello"}});
//   ASSERT_TRUE(term.started()) << term.error();
//   ASSERT_TRUE(term.wait_for_text("Hello")) << term.dump();
//   EXPECT_EQ(term.cell(12, 30).bg.index, 4);
//   term.type("\r");
//   auto end = term.wait_exit();
//   ASSERT_TRUE(end) << term.dump();
//   EXPECT_EQ(end->code, 0);
//   EXPECT_EQ(e2e::mode_difference(term.initial_modes(), *term.modes_at_exit()), "");
//
// The program is the session leader with the pty as its controlling terminal.
// Whatever the emulator answers to queries (cursor position report ESC[6n,
// device attributes ESC[c) goes back to the program, as a real terminal's
// answers do, unless answering is switched off. Nothing here reads the
// program's output except through the waits and pump(): a test that wants the
// screen after some keys waits for what it expects to see. Queries are
// answered only while the harness reads, so start waiting soon after the
// start, as a terminal answers at once. Every wait gives up after its timeout
// and returns false (never hangs); print dump() then. The destructor kills
// the program's process group and the terminal's foreground group.

#include <sys/types.h>
#include <termios.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "harness/emulator.h"
#include "harness/tty_modes.h"

namespace e2e {

using Ms = std::chrono::milliseconds;
inline constexpr Ms kTimeout{10000};  // generous: CI machines are slow and busy

struct Launch {
  std::vector<std::string> argv{};  // the program (PATH searched without a '/') and its arguments
  // Over the test's own environment: "NAME=value" sets, "NAME" removes. The
  // harness first sets TERM=xterm-256color and LC_ALL=C.UTF-8 and removes
  // COLORTERM, NO_COLOR, LINES, COLUMNS, SSH_CONNECTION and SSH_TTY, so
  // that a test sees the same terminal wherever it runs.
  std::vector<std::string> env{};
  std::string cwd{};  // working directory; "" keeps the test's
  int rows = 25;      // terminal size
  int cols = 80;
  // The kernel gives the size as 0 x 0, as on a serial line, whatever the
  // emulator's (until a resize sets it).
  bool size_unknown = false;
  std::string stdin_path{};   // "" reads the terminal; else this file (e.g. "/dev/null")
  std::string stdout_path{};  // "" writes the terminal; else this file (created or truncated)
  std::string stderr_path{};  // likewise for standard error
  std::string prefill{};  // bytes the emulator shows before the start (a shell prompt and "\r\n")
  bool answer = true;     // send the emulator's answers to queries back to the program
  // How long after a query its answer reaches the program, as over a slow
  // link (the harness sends it while a wait or pump() runs).
  Ms reply_delay{0};
  // The terminal has the kitty keyboard protocol: it answers CSI ? u with
  // the flags in force and keeps the stack of flags that CSI > u pushes and
  // CSI < u pops (without, those bytes go to the emulator, which ignores
  // them, as a terminal without the protocol does).
  bool keyboard_protocol = false;
  // Signals the program starts with ignored, and blocked, as a parent may
  // leave them (a background job of a shell without job control ignores
  // SIGINT); all others start with their default actions, unblocked.
  std::vector<int> ignored{};
  std::vector<int> blocked{};
};

struct ExitStatus {
  int code = -1;   // the exit code; -1 when a signal ended the program
  int signal = 0;  // the signal that ended it; 0 when it exited
  friend bool operator==(ExitStatus, ExitStatus) = default;
};
std::ostream& operator<<(std::ostream& out, ExitStatus status);  // "exit 3" or "signal 15"

class PtyTerminal {
 public:
  explicit PtyTerminal(const Launch& launch);
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  // False when the program could not be started (no such file, bad working
  // directory, ...); error() says why.
  bool started() const { return pid_ > 0 && error_.empty(); }
  const std::string& error() const { return error_; }
  pid_t pid() const { return pid_; }

  // Keys: bytes written to the terminal as typed (e.g. "\x1b[A" for Up).
  // False if not all of them could be written within the timeout (the program
  // ended, or stopped reading).
  bool type(std::string_view bytes, Ms timeout = kTimeout);
  bool type_line(std::string_view line) { return type(std::string(line) + "\r"); }

  // The waits read the program's output into the emulator while they wait.
  // Each is true when its condition holds, false at the timeout, or as soon
  // as the program has ended and its output is all read with the condition
  // still false.
  bool wait_for(const std::function<bool()>& condition, Ms timeout = kTimeout);
  bool wait_for_text(std::string_view text, Ms timeout = kTimeout);           // anywhere
  bool wait_for_text(int row, std::string_view text, Ms timeout = kTimeout);  // in that row
  // No output for quiet (true), or output still coming at the timeout.
  bool wait_quiet(Ms quiet = Ms(300), Ms timeout = kTimeout);
  // The program's end, once its output is read; nullopt at the timeout.
  std::optional<ExitStatus> wait_exit(Ms timeout = kTimeout);
  // Reads output for up to `at_most`; true if any arrived.
  bool pump(Ms at_most = Ms(0));

  // The screen, as the emulator shows it now (see Emulator).
  const Emulator& screen() const { return emulator_; }
  std::string row_text(int row) const { return emulator_.row_text(row); }
  Cell cell(int row, int col) const { return emulator_.cell(row, col); }
  Position cursor() const { return emulator_.cursor(); }
  bool cursor_visible() const { return emulator_.cursor_visible(); }
  std::string dump() const { return emulator_.dump(); }
  // A DEC private mode of the emulator, as Emulator::dec_mode.
  std::optional<bool> dec_mode(int mode) { return emulator_.dec_mode(mode); }

  // Answering queries: off makes the terminal one that never answers; the
  // answers it would have sent collect in withheld_replies().
  void set_answering(bool on) { answering_ = on; }
  void set_reply_delay(Ms delay) { reply_delay_ = delay; }
  // The keyboard protocol's stack of flags, bottom first.
  const std::vector<int>& keyboard_flags() const { return keyboard_flags_; }
  // Answers on their way (delayed), not yet sent.
  bool replies_due() const { return !delayed_.empty(); }
  const std::string& withheld_replies() const { return withheld_; }

  // Every byte the program wrote, in order; mark() and output_since(mark)
  // take what came after a point.
  const std::string& output() const { return output_; }
  size_t mark() const { return output_.size(); }
  std::string output_since(size_t mark) const {
    return output_.substr(std::min(mark, output_.size()));
  }

  // The terminal modes the harness set at the start, those the program left
  // when it ended (nullopt while it runs), and those in force now.
  const termios& initial_modes() const { return initial_modes_; }
  const std::optional<termios>& modes_at_exit() const { return modes_at_exit_; }
  std::optional<termios> modes_now() const;

  bool exited() const { return status_.has_value(); }
  const std::optional<ExitStatus>& exit_status() const { return status_; }

  // Changes the terminal's size: the emulator's and the pty's (the program
  // gets SIGWINCH).
  void resize(int rows, int cols);
  // Sends sig to the program itself.
  void send_signal(int sig);
  // The terminal's foreground process group: the program's own, or a job
  // that a shell started; -1 when unknown.
  pid_t foreground_group() const;
  // Waits until a job other than the program itself (a shell's command) is
  // in the foreground; its group, or -1 at the timeout.
  pid_t wait_for_job(Ms timeout = kTimeout);

 private:
  bool read_available();
  void take(std::string_view bytes);
  void answer_queries();
  void answer(std::string replies);
  std::string take_with_keyboard_protocol(std::string_view bytes);
  std::string keyboard_protocol(char kind, std::string_view params);
  void send_reply(std::string_view reply);
  void send_due_replies();
  int ms_until_reply_due() const;
  void reap();
  void kill_all();

  Emulator emulator_;
  int master_ = -1;                  // our side of the pty
  pid_t pid_ = -1;                   // the program
  std::string error_;                // why the start failed
  bool answering_ = true;            // see set_answering
  bool hung_up_ = false;             // every slave side closed: no more output can come
  std::string output_;               // all bytes the program wrote
  std::string withheld_;             // answers not sent while answering is off
  Ms reply_delay_{0};                // see Launch::reply_delay
  bool keyboard_protocol_ = false;   // see Launch::keyboard_protocol
  std::vector<int> keyboard_flags_;  // its stack
  std::string unread_;               // a sequence cut by a read, kept for the next
  // Delayed answers, each with when it is due, in order.
  std::vector<std::pair<std::chrono::steady_clock::time_point, std::string>> delayed_;
  termios initial_modes_ = cooked_modes();  // as set at the start
  std::optional<termios> modes_at_exit_;    // as left by the program
  std::optional<ExitStatus> status_;        // once the program is reaped
};

}  // namespace e2e

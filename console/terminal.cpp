#include "console/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "console/programs/integration_hint.h"
#include "console/programs/keystroke_handover.h"
#include "console/programs/process.h"
#include "console/screen/terminal_traits.h"
#include "console/terminal/continue_signal.h"
#include "console/terminal/control_sequences.h"
#include "console/terminal/end_guard.h"
#include "console/terminal/locale_encoding.h"
#include "console/terminal/output_buffer.h"
#include "console/terminal/resize_signal.h"
#include "console/terminal/suspend_signal.h"
#include "console/terminal/tty_io.h"

namespace console {

namespace {

constexpr int kStdin = 0, kStdout = 1, kStderr = 2;

// Whether fd is the controlling terminal (which /dev/tty opens, though its
// device number is another): only then does the terminal give its session.
bool is_controlling_terminal(int fd) {
  return tcgetsid(fd) >= 0;
}

// How long a frame that needs the start cursor waits for the terminal to
// say where it stands. A local terminal answers in a few milliseconds; this
// leaves room for a slow remote link.
constexpr int kStartAnswerWaitMs = 500;

// Under the keyboard protocol, how long a sequence cut by the link waits for
// its rest before it is dropped.
constexpr int kProtocolSplitWaitMs = 1000;

// The sooner of two waits in milliseconds, -1 standing for none.
int soonest(int a, int b) {
  if (a < 0) return b;
  if (b < 0) return a;
  return std::min(a, b);
}

}  // namespace

TerminalBackend::TerminalBackend(const code_pages::CodePage& page)
    : TerminalBackend(page, traits_of_this_terminal()) {}

TerminalBackend::TerminalBackend(const code_pages::CodePage& page, const TerminalTraits& traits)
    : renderer_(traits) {
  renderer_.set_code_page(page);
  decoder_.set_code_page(page);
  if (const LocaleEncoding encoding = locale_encoding(); encoding.high_bytes)
    decoder_.set_single_byte_text(*encoding.high_bytes);
  if (traits.glyphs_value_bad)
    tty_io::write_all(
        kStderr, glyphs_complaint(program_invocation_short_name, std::getenv(kGlyphsVariable)));
  display_fd_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  // A terminal that cannot place the cursor is not drawn on at all: the
  // program runs as with no terminal, and says so when it needs the screen.
  if (display_fd_ >= 0 && !traits.addressable) {
    close(display_fd_);
    display_fd_ = -1;
    display_unshowable_ = true;
  }
  keys_from_terminal_ = isatty(kStdin);
  keys_share_display_ = keys_from_terminal_ && display_fd_ >= 0 && is_controlling_terminal(kStdin);
  // Without a display, output on a terminal that is not the controlling one
  // goes there as it is, rather than into a model that nobody sees.
  output_is_screen_ = isatty(kStdout) && display_fd_ >= 0;
  // A closed standard output, or a file that reaches the size limit, must
  // not end the program: the write fails, as on a full disk.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  over_ssh_ = std::getenv("SSH_CONNECTION") != nullptr || std::getenv("SSH_TTY") != nullptr;
  decoder_.set_esc_wait(esc_wait_from(std::getenv("ESCDELAY"), over_ssh_));
  // Output to a file or a pipe is gathered, and the end guard then writes
  // out what is held on any sudden end, whether or not the terminal is taken.
  if (!isatty(kStdout)) output_buffer::start(kStdout);
  end_guard::install();
}

TerminalBackend::~TerminalBackend() {
  if (display_fd_ >= 0) close(display_fd_);
}

// --- Taking the terminal and giving it back ---

// The handlers last for the process; every other step is in the set-up's
// list, and give_back undoes them.
void TerminalBackend::take_terminal(Screen& screen) {
  taken_ = true;
  if (display_unshowable_)
    tty_io::write_all(kStderr, unshowable_line(program_invocation_short_name, std::getenv("TERM")));
  end_guard::install();
  resize_signal::install();
  continue_signal::install();
  suspend_signal::install();
  setup_.take(display_fd_, keys_from_terminal_ && !keys_share_display_ ? kStdin : -1);
  const TtyModes& keys = keys_share_display_ ? setup_.display_modes() : setup_.key_modes();
  if (keys.found()) {
    decoder_.set_erase_byte(keys.found()->c_cc[VERASE]);
    // Keys that type the signal characters of raw mode, where the keyboard
    // protocol sends them as sequences, keep their meaning.
    const termios raw = raw_modes(*keys.found());
    if (keys_share_display_ && (raw.c_lflag & ISIG) != 0)
      decoder_.set_signal_bytes(raw.c_cc[VINTR], raw.c_cc[VQUIT], raw.c_cc[VSUSP]);
  }
  read_size();
  if (!ask_start_cursor(true)) start_unanswered(screen);
  last_frame_ms_ = tty_io::now_ms();  // the steady frames count from the take
}

void TerminalBackend::give_back(const Screen& screen) {
  setup_.give_back(renderer_.restore(screen));
}

void TerminalBackend::take_again() {
  setup_.take_again();
  read_size();                         // the child may have seen a resize that was meant for it
  continue_signal::take_for_screen();  // a stop during the child stopped it too: no repaint
  ask_start_cursor(false);
}

// After a stop the shell had the terminal: its modes, and its output over
// the screen. The terminal is taken again from the modes found, and all
// that the program showed is painted anew.
void TerminalBackend::take_continue() {
  if (!continue_signal::take_for_screen() || !taken_) return;
  setup_.take_again();
  read_size();
  write_display(renderer_.repaint());
}

void TerminalBackend::end(const Screen& screen) {
  output_buffer::flush();
  if (taken_ && !input_pushed_) wait_for_late_reply(false);
  if (taken_) give_back(screen);
  taken_ = false;
  if (!refused_.empty()) tty_io::write_all(kStderr, refused_);
}

// The position report is asked for, with the kitty keyboard protocol's
// flags before it and the device attributes after it, whose reply ends the
// answers. Nothing waits here: the answers are read among the keys, and
// waited for only when a frame needs the start cursor (place_start_cursor),
// or before the terminal goes to a child or back to the shell. A terminal
// that has shown that it does not answer is not asked again.
bool TerminalBackend::ask_start_cursor(bool at_take) {
  renderer_.forget();
  start_at_take_ = at_take;
  start_pending_ = false;
  if (display_fd_ < 0 || !answers_) return false;
  // Where the kernel knows no size, the terminal is asked for it first:
  // its report comes before the cursor's.
  std::string requests = size_known_ ? std::string() : size_request();
  requests += control::kQueryKeyboardFlags;
  requests += control::kReportCursor;
  requests += control::kDeviceAttributes;  // answered last: the end of the answers
  if (!tty_io::write_all(display_fd_, requests)) return false;
  late_reply_.expect(!size_known_);
  asked_ms_ = tty_io::now_ms();
  end_guard::expect_answer(display_fd_, asked_ms_ + answer_window_ms());
  start_pending_ = true;
  return true;
}

// The model's cursor where the terminal's stands, which is below what the
// shell (or a child) left there. A cursor below row 25 is first brought up
// to row 25 by scrolling the terminal. A terminal that does not answer is
// cleared in rows 1 to 25 at the start; after a child the model's cursor
// then stays where it was. Either way the renderer knows no cell after it.
void TerminalBackend::place_start_cursor(Screen& screen) {
  if (!start_pending_) return;
  start_pending_ = false;
  await_answers(asked_ms_ + kStartAnswerWaitMs, true);
  const LateReply::Answer& answer = late_reply_.answer();
  if (!answer.has_position) return start_unanswered(screen);
  // A report is the terminal's word, not the truth: a position outside the
  // window (a terminal that lies, or a reply garbled on the way) is taken
  // at the window's edge, so that no reply makes the program scroll more
  // than a screenful.
  int row = std::min(answer.row, rows_);
  if (row > kRows) {
    scroll_to_bottom_row(row);
    row = kRows;
  }
  screen.locate(row, std::min({answer.col, cols_, kCols}));
}

// With no position to go by, the programs' rows are cleared at the start;
// after a child the model's cursor stays where it was.
void TerminalBackend::start_unanswered(Screen& screen) {
  if (!start_at_take_ || display_fd_ < 0) return;
  clear_top_rows();
  screen.locate(1, 1);
}

// Line feeds on the terminal's last row scroll the whole screen, so that
// what stood above the cursor stays in view above row 25 (and what scrolls
// off goes to the terminal's scrollback, as with any output).
void TerminalBackend::scroll_to_bottom_row(int cursor_row) {
  std::string bytes(control::kSgrReset);
  bytes += control::kResetScrollRegion;
  control::append_cursor_position(bytes, std::max(rows_, cursor_row), 1);
  bytes.append(static_cast<size_t>(cursor_row - kRows), control::kLf);
  write_display(bytes);
}

void TerminalBackend::clear_top_rows() {
  std::string bytes(control::kSgrReset);
  for (int row = 1; row <= std::min(rows_, kRows); ++row) {
    control::append_cursor_position(bytes, row, 1);
    bytes += control::kEraseLine;
  }
  write_display(bytes);
}

// A size of 0 x 0 (a serial line) leaves the one the terminal answered, or
// the VT100's until it answers.
void TerminalBackend::read_size() {
  winsize size{};
  size_known_ = display_fd_ >= 0 && ioctl(display_fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 &&
                size.ws_col > 0;
  if (size_known_) rows_ = size.ws_row, cols_ = size.ws_col;
  renderer_.set_terminal_size(rows_, cols_);
}

// The size that the terminal answered where the kernel gave none, once its
// report has come among the answers: until then the frames were drawn for
// 80 x 24.
void TerminalBackend::take_answered_size() {
  if (size_known_ || !late_reply_.answer().has_size) return;
  size_known_ = true;
  rows_ = late_reply_.answer().size_rows, cols_ = late_reply_.answer().size_cols;
  renderer_.set_terminal_size(rows_, cols_);
  write_display(renderer_.resized());
}

void TerminalBackend::take_resize() {
  if (!resize_signal::take()) return;
  read_size();
  write_display(renderer_.resized());
}

// --- The screen and standard output ---

void TerminalBackend::present(Screen& screen) {
  take_continue();
  take_resize();
  if (display_fd_ < 0) {
    screen.take_changes();
    return;
  }
  write_display(renderer_.frame(screen));
  last_frame_ms_ = tty_io::now_ms();
}

void TerminalBackend::present_at_end(Screen& screen, bool erased) {
  take_continue();
  take_resize();
  if (display_fd_ < 0) {
    screen.take_changes();
    return;
  }
  write_display(erased ? renderer_.erased_end(screen) : renderer_.frame(screen));
}

// Only a clock read between frames: no timer, so nothing wakes a program
// that waits.
void TerminalBackend::present_when_due(Screen& screen) {
  if (taken_ && tty_io::now_ms() - last_frame_ms_ >= kFrameIntervalMs) present(screen);
}

// What taking the terminal sends goes with the first bytes after it.
void TerminalBackend::write_display(std::string_view bytes) {
  if (display_fd_ < 0 || bytes.empty()) return;
  const std::string owed = setup_.take_owed();
  tty_io::write_all(display_fd_, owed.empty() ? bytes : owed + std::string(bytes));
}

void TerminalBackend::write_output(std::string_view bytes) {
  if (output_is_screen_) return;
  if (output_buffer::started())
    output_buffer::write(bytes);
  else
    tty_io::write_all(kStdout, bytes);  // a failed write is ignored
}

int TerminalBackend::write_report(std::string_view bytes, bool to_error) {
  return tty_io::write_all(to_error ? kStderr : kStdout, bytes) ? 0 : tty_io::write_error();
}

// --- Keys ---

// The terminal's bytes to the decoder, less the late answers among them.
void TerminalBackend::decode(std::string_view bytes) {
  const int64_t now = tty_io::now_ms();
  feed_keys(pass_answers(bytes, now), now);
}

// The display's bytes less the answers among them; once the answers are
// all in, a sudden end has none to wait for.
std::string TerminalBackend::pass_answers(std::string_view bytes, int64_t now_ms) {
  std::string keys = late_reply_.pass(bytes, now_ms);
  if (!late_reply_.expected()) end_guard::answer_came();
  return keys;
}

// Keys from the display, once what its answers among them said is taken.
void TerminalBackend::feed_keys(std::string_view keys, int64_t now_ms) {
  note_answers();
  decoder_.feed(keys, now_ms);
  act_on_signal_key();
}

// A terminal that has the keyboard protocol, where the keys come from it,
// gets its flags pushed now, not with the next frame.
void TerminalBackend::note_answers() {
  take_answered_size();
  if (!taken_ || !keys_share_display_ || !late_reply_.answer().keyboard_protocol ||
      setup_.keyboard_protocol_pushed())
    return;
  setup_.use_keyboard_protocol();
  // Under it Esc comes as a sequence of its own, so a lone ESC byte starts
  // one, however late the rest comes: it is not read as Esc plus text.
  decoder_.set_esc_wait(kProtocolSplitWaitMs);
  const std::string owed = setup_.take_owed();
  if (!owed.empty()) tty_io::write_all(display_fd_, owed);
}

// A key that the terminal sent in place of a signal character raises that
// signal, as the line discipline would have: the break key ends the run,
// the suspend key stops it (the handlers give the terminal back first).
void TerminalBackend::act_on_signal_key() {
  switch (decoder_.take_signal()) {
    case KeyDecoder::Signal::kNone:
      return;
    case KeyDecoder::Signal::kInterrupt:
      raise(SIGINT);
      return;
    case KeyDecoder::Signal::kQuit:
      raise(SIGQUIT);
      return;
    case KeyDecoder::Signal::kSuspend:
      raise(SIGTSTP);
      return;
  }
}

// What the late answers' filter held back and has let go, as keys.
void TerminalBackend::take_released() {
  const int64_t now = tty_io::now_ms();
  feed_keys(late_reply_.release(now), now);
}

// Before held bytes may settle: a stop meanwhile restarts their wait, and
// what came while the program was not looking (stopped, or not run on a
// busy machine) is read first, so that it joins them.
void TerminalBackend::look_before_settling() {
  const int64_t now = tty_io::now_ms();
  if (continue_signal::take()) decoder_.restart_wait(now);
  if (decoder_.ms_until_settled(now) == 0 && !keys_ended_) read_keys();
}

// Reads the display until the answers due have come or the deadline has
// passed; what is waiting already is read however late it is. What else
// comes meanwhile is keys: kept for the program with keep_keys, else
// dropped. A terminal whose answers are all in without a position, or that
// let the whole window pass with none, has shown that it does not answer:
// it is not asked again, nor waited for.
void TerminalBackend::await_answers(int64_t deadline_ms, bool keep_keys) {
  while (display_fd_ >= 0 && answers_ && late_reply_.expected()) {
    std::string bytes;
    if (tty_io::read_waiting(display_fd_, bytes) < 0) break;
    if (bytes.empty()) {
      const int64_t left = deadline_ms - tty_io::now_ms();
      if (left <= 0 || !tty_io::wait_readable(display_fd_, static_cast<int>(left))) break;
      continue;
    }
    const std::string keys = pass_answers(bytes, tty_io::now_ms());
    if (keep_keys && keys_share_display_) feed_keys(keys, tty_io::now_ms());
  }
  if (keep_keys) take_released();
  const bool window_over = tty_io::now_ms() >= asked_ms_ + answer_window_ms();
  if (late_reply_.expected() ? window_over : !late_reply_.answer().has_position) answers_ = false;
  if (!answers_) end_guard::answer_came();
}

// How long after a query its answers may still come: on a slow link, as
// over SSH, longer.
int TerminalBackend::answer_window_ms() const {
  return over_ssh_ ? 2000 : 1000;
}

// Before the terminal goes to a child or back to the shell, answers still
// due are waited for, up to the end of the query's window, so that neither
// reads them as typed.
void TerminalBackend::wait_for_late_reply(bool keep_keys) {
  await_answers(asked_ms_ + answer_window_ms(), keep_keys);
}

// Reads what is waiting on standard input; false once it has ended.
bool TerminalBackend::read_keys() {
  std::string bytes;
  if (tty_io::read_waiting(kStdin, bytes) < 0) {
    keys_ended_ = true;
    piped_keys_.end();
    return false;
  }
  if (keys_share_display_)
    decode(bytes);
  else if (keys_from_terminal_)
    decoder_.feed(bytes, tty_io::now_ms());
  else
    piped_keys_.feed(bytes);
  return true;
}

KeyCode TerminalBackend::poll_key() {
  if (found_key_ != 0) return std::exchange(found_key_, 0);
  if (!keys_from_terminal_) {
    if (!piped_keys_.ready() && !keys_ended_) read_keys();
    return piped_keys_.next();
  }
  take_released();
  look_before_settling();
  if (const KeyCode key = decoder_.next(tty_io::now_ms())) return key;
  if (!keys_ended_) read_keys();
  return decoder_.next(tty_io::now_ms());
}

// What is held for standard output goes out before any wait, so that a
// prompt is seen before the key it asks for.
bool TerminalBackend::wait_for_input() {
  output_buffer::flush();
  const bool more = await_input();
  // The steady frames count from the end of a wait too: what a key sets
  // off (a screen clear) is not shown half done.
  last_frame_ms_ = tty_io::now_ms();
  return more;
}

bool TerminalBackend::await_input() {
  if (found_key_ != 0) return true;
  if (keys_from_terminal_) {
    take_released();
    look_before_settling();
    found_key_ = decoder_.next(tty_io::now_ms());
    if (found_key_ != 0) return true;
  } else if (piped_keys_.ready()) {
    return true;
  }
  if (keys_ended_) return false;
  return wait_on_keys();
}

// Blocks in poll(2) until standard input has bytes, a resize came, or a held
// Esc settles. True when a key may be waiting now; false at the end of the
// input with no key left.
bool TerminalBackend::wait_on_keys() {
  pollfd fds[3] = {
      {kStdin, POLLIN, 0}, {resize_signal::fd(), POLLIN, 0}, {continue_signal::fd(), POLLIN, 0}};
  const int settle = keys_from_terminal_ ? soonest(decoder_.ms_until_settled(tty_io::now_ms()),
                                                   late_reply_.ms_until_release(tty_io::now_ms()))
                                         : -1;
  if (poll(fds, 3, settle) < 0) return true;  // a signal: the caller looks again
  if (fds[0].revents != 0) read_keys();
  take_resize();
  if (fds[2].revents != 0) return true;  // continued: the next flush repaints
  if (!keys_ended_) return true;
  if (keys_from_terminal_) return (found_key_ = decoder_.next(tty_io::now_ms())) != 0;
  return piped_keys_.ready();
}

// --- Processes ---

void TerminalBackend::run_command(Screen& screen, std::string_view command) {
  output_buffer::flush();  // before the child's own output, which follows it
  const std::optional<std::string> interpreter = command_interpreter(environ, command);
  if (!interpreter) return;
  if (taken_) wait_for_late_reply(true);
  if (taken_) give_back(screen);
  run_and_wait(interpreter_arguments(*interpreter, command));
  if (taken_) take_again();
}

// The answers still due are read before any keystroke is pushed into the
// terminal's input, which nothing here reads again: the end's wait would
// take the pushed keystrokes for typed ones.
void TerminalBackend::queue_keystrokes(std::string_view keystrokes) {
  output_buffer::flush();  // the shell reads the keystrokes after the program's output
  if (taken_) wait_for_late_reply(false);
  InputTerminal terminal{.fd = display_fd_};
  const TtyModes& display = setup_.display_modes();
  if (display.found()) terminal.found = *display.found(), terminal.has_modes = true;
  const Handed handed = hand_to_shell(keystrokes, std::getenv("QUORAL_TYPEAHEAD"), terminal);
  if (handed == Handed::kTerminal) input_pushed_ = true;
  refused_ = handed == Handed::kRefused ? refused_line(program_invocation_short_name,
                                                       integration_hint(std::getenv("SHELL")))
                                        : "";
}

}  // namespace console

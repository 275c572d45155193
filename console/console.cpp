#include "console/console.h"

#include "code_pages/recoding.h"
#include "console/backend.h"

namespace console {

namespace {
constexpr size_t kLineMax = 127;  // DOS buffered input: 128 bytes, the CR included
constexpr uint8_t kBel = 7;
constexpr uint8_t kCr = 13;
uint8_t low_byte(int16_t value) {
  return static_cast<uint8_t>(value & 0xFF);
}
bool is_control(uint8_t c) {
  return c < 32;
}
}  // namespace

// The terminal is taken the first time that an operation needs it, so that
// a program whose output is redirected leaves it alone. Taking it sets the
// model's cursor to where the terminal's stands, at once or once it is
// known (start_asked).
void Console::need_terminal() {
  if (terminal_taken_) return;
  terminal_taken_ = true;
  backend_.take_terminal(screen_);
  start_asked();
}

// The terminal was asked where its cursor stands (at the take, after a
// child): until it says, or until nothing shown depends on it, the model's
// operations are held (start_hold.h).
void Console::start_asked() {
  start_unknown_ = backend_.start_cursor_pending();
  held_.restart();
}

// The model brought up to date with the held operations: without the answer
// where nothing placed from the start cursor shows any more, else after it.
void Console::settle_start() {
  if (!start_unknown_) return;
  start_unknown_ = false;
  if (held_.moot()) {
    backend_.drop_start_cursor();
    held_.replay_what_shows(screen_);
  } else {
    backend_.place_start_cursor(screen_);
    held_.replay_all(screen_);
  }
}

// After each change of the model: a program that never waits is still seen.
// While operations are held, no frame goes out before a wait needs one,
// unless too much is held.
void Console::changed() {
  if (start_unknown_ && held_.bytes_held() <= StartHold::kMostBytesHeld) return;
  settle_start();
  backend_.present_when_due(screen_);
}

void Console::teletype(std::string_view bytes) {
  if (start_unknown_)
    held_.teletype(bytes);
  else
    screen_.teletype(bytes);
}

void Console::write_at(std::string_view text, int16_t row, int16_t col, int16_t attr) {
  need_terminal();
  if (start_unknown_)
    held_.write_at(text, row, col, low_byte(attr));
  else
    screen_.write_at(text, row, col, low_byte(attr));
  changed();
}

void Console::locate(int16_t row, int16_t col) {
  need_terminal();
  if (start_unknown_)
    held_.locate(row, col);
  else
    screen_.locate(row, col);
}

void Console::cursor_show() {
  need_terminal();
  screen_.set_cursor_visible(true);
}

KeyCode Console::key_poll() {
  need_terminal();
  return backend_.poll_key();
}

void Console::wait_for_key() {
  need_terminal();
  flush();
  if (!backend_.wait_for_input()) throw ProgramEnd{0, true};
}

KeyCode Console::next_key_blocking() {
  KeyCode key;
  while ((key = key_poll()) == 0) {
    flush();
    if (!backend_.wait_for_input()) return 0;
  }
  return key;
}

void Console::clear_screen() {
  need_terminal();
  if (start_unknown_)
    held_.clear();
  else
    screen_.clear();
  changed();
}

uint8_t Console::read_cell(int16_t row, int16_t col) {
  settle_start();
  return screen_.cell(row, col).ch;
}

// The teletype's output of text, where a written character's byte that is
// a control (a PC graphic of a UTF-8 file: the note, the bullet) shows as
// its glyph: it never rings, tabs or ends a line.
void Console::teletype_written(std::string_view text, Written written) {
  size_t from = 0;
  for (const code_pages::WrittenCharacter& w : written) {
    if (w.at >= text.size() || !code_pages::is_control_byte(static_cast<uint8_t>(text[w.at])))
      continue;
    teletype(text.substr(from, w.at - from));
    put_glyph(static_cast<uint8_t>(text[w.at]));
    from = w.at + 1;
  }
  teletype(text.substr(from));
}

void Console::put_glyph(uint8_t byte) {
  if (start_unknown_)
    held_.put_glyph(byte);
  else
    screen_.put_glyph(byte);
}

void Console::stream_output(std::string_view text, Written written) {
  if (backend_.output_is_screen()) {
    need_terminal();
    teletype_written(text, written);
    changed();
    backend_.write_output(text);
    return;
  }
  if (linux_text_utf8_)
    backend_.write_output(to_utf8(text, page_, written));
  else
    backend_.write_output(text);  // byte for byte, with no copy on the way
}

void Console::stream_output_line(std::string_view text, Written written) {
  stream_output(std::string(text) + "\r\n", written);  // one write to a redirected output
}

int Console::report_output(std::string_view text) {
  return backend_.write_report(text, false);
}

int Console::report_error(std::string_view text) {
  return backend_.write_report(text, true);
}

void Console::run_command_line(std::string_view command, Written written) {
  flush();
  backend_.run_command(screen_, outward(command, written));
  if (terminal_taken_) start_asked();
}

void Console::queue_keystrokes(std::string_view keystrokes, Written written) {
  if (keystrokes.empty()) return;
  need_terminal();  // the terminal's modes tell how typed input is read
  settle_start();
  // The shell shows its prompt where the cursor stands: the handed-on lines
  // then start a line of their own, not behind a menu's prompt.
  if (screen_.cursor_col() != 1) screen_.teletype("\r\n");
  backend_.queue_keystrokes(linux_text_utf8_ ? keystrokes_to_utf8(keystrokes, page_, written)
                                             : std::string(keystrokes));
}

std::string Console::outward(std::string_view text, Written written) const {
  return linux_text_utf8_ ? to_utf8(text, page_, written) : std::string(text);
}

void Console::exit_with_code(int code) {
  flush_at_end();
  throw ProgramEnd{code & 0xFF, false};
}

void Console::exit_through_clear(int code) {
  flush_at_end(true);
  throw ProgramEnd{code & 0xFF, false};
}

void Console::loop_step() {
  backend_.loop_step();
}

void Console::flush_at_end(bool erased) {
  if (!terminal_taken_) return;
  settle_start();
  backend_.present_at_end(screen_, erased);
}

void Console::flush() {
  if (!terminal_taken_) return;
  settle_start();
  backend_.present(screen_);
}

// Removes one echoed cell: back, blank, back.
void Console::echo_erase() {
  teletype("\b \b");
}

// Editing as DOS buffered input does it: characters echoed as typed, control
// characters as ^X, Backspace and Ctrl+Backspace erase the last character, a
// full line refuses characters with a bell, extended keys are ignored. The
// echo always goes to the screen; only the closing CR LF is stream output.
std::string Console::keyboard_line_input() {
  need_terminal();
  std::string line;
  for (;;) {
    KeyCode key = next_key_blocking();
    if (key == 0 || key == key::kEnter) break;  // Enter, or the end of the input
    if (key < 0) continue;
    if (key == key::kBackspace || key == key::kCtrlBackspace) {
      if (line.empty()) continue;
      if (is_control(static_cast<uint8_t>(line.back()))) echo_erase();
      echo_erase();
      line.pop_back();
      continue;
    }
    uint8_t c = static_cast<uint8_t>(key);
    if (line.size() >= kLineMax) {
      teletype(kBel);
      continue;
    }
    line.push_back(static_cast<char>(c));
    if (is_control(c)) {
      teletype('^');
      teletype(static_cast<uint8_t>(c + 64));
    } else {
      teletype(c);
    }
  }
  teletype(kCr);
  stream_output("\r\n");
  return line;
}

}  // namespace console

namespace console {

std::string command_line(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line.push_back(' ');
    line += argv[i];
  }
  return line;
}

}  // namespace console

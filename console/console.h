#pragma once
// The text console: the one way both programs reach the screen, the
// keyboard, other programs and their own end. The screen is an 80 x 25 cell
// model in memory (screen.h); a backend shows it on the terminal and
// provides keys and processes (backend.h), or, in tests, records them.

#include <cstdint>
#include <string>
#include <string_view>

#include "code_pages/code_page.h"
#include "code_pages/recoding.h"
#include "console/attributes.h"
#include "console/keys/key_codes.h"
#include "console/screen/screen.h"
#include "console/start_hold.h"

namespace console {

// How a program ended. exit_with_code throws it, so that the program unwinds
// to the one place that ends it: the process on a terminal, or a test.
struct ProgramEnd {
  int code = 0;           // 0 to 255
  bool by_break = false;  // ended as the break key ends a program (end of input in a key wait)
};

class Backend;

class Console {
 public:
  explicit Console(Backend& backend, const code_pages::CodePage& page = code_pages::standard())
      : backend_(backend), page_(page) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // The characters of text in attr's low 8 bits along the linear cell
  // order from (row, col); no byte is a control; the cursor stays.
  void write_at(std::string_view text, int16_t row, int16_t col, int16_t attr);
  // Moves the cursor; changes no cell.
  void locate(int16_t row, int16_t col);
  // Makes the cursor visible.
  void cursor_show();
  // The next waiting key, removed from the input, or 0 at once when none is.
  KeyCode key_poll();
  // Blocks until a key is waiting, so that a loop over key_poll never spins.
  // At the end of a redirected input it ends the program as the break key does.
  void wait_for_key();
  // A typed line up to Enter, edited and echoed at the cursor; at most 127
  // characters; then CR LF by stream output. Gives the line without the Enter.
  std::string keyboard_line_input();
  // Every cell blank in attribute 7, the cursor at row 1, column 1.
  void clear_screen();
  // The character code of the cell at (row, col); the cursor stays.
  uint8_t read_cell(int16_t row, int16_t col);
  // The bytes of text on standard output, without and with CR LF after them.
  // `written` (here and below) names the characters of a UTF-8 command file
  // that the page lacks or holds as a control's byte, by their positions in
  // the text: the screen shows "?" or the graphic (never a control), while
  // text that leaves for Linux keeps the character.
  using Written = std::span<const code_pages::WrittenCharacter>;
  void stream_output(std::string_view text, Written written = {});
  void stream_output_line(std::string_view text, Written written = {});
  // The bytes of text on standard output or standard error as they stand,
  // never through the screen: the report of a program that shows nothing.
  // Gives 0, or the error number of the write that refused them.
  int report_output(std::string_view text);
  int report_error(std::string_view text);
  // Runs the command interpreter named by COMSPEC, or /bin/sh without one,
  // with the command text, and waits for it; an empty text starts an
  // interactive one (without COMSPEC, the user's own shell).
  void run_command_line(std::string_view command, Written written = {});
  // Leaves the keystrokes for the command interpreter that started the program.
  void queue_keystrokes(std::string_view keystrokes, Written written = {});
  // Ends the program with the low 8 bits of code; the screen stays as it is.
  [[noreturn]] void exit_with_code(int code);
  // The same, for an end through the screen clear that the program has just
  // made: the terminal is left erased in its own default colours.
  [[noreturn]] void exit_through_clear(int code);
  // Marks a step of the program's main loop, so that a run on the test
  // console can be bounded; on a terminal it does nothing.
  void loop_step();

  // The code page that the cells' bytes are in.
  const code_pages::CodePage& code_page() const { return page_; }
  // Whether text that leaves for Linux (a command line, queued keystrokes,
  // a redirected standard output) goes out as UTF-8, converted from the
  // code page, rather than byte for byte: as the command file was written.
  void set_linux_text_utf8(bool utf8) { linux_text_utf8_ = utf8; }

  // Brings the terminal up to date with the model, once it has been taken.
  void flush();
  // The last flush, as the program ends: with erased, the end went through
  // a screen clear, which is left erased in the terminal's own colours.
  void flush_at_end(bool erased = false);
  // The model, once the last flush has brought it up to date.
  const Screen& screen() const { return screen_; }

 private:
  KeyCode next_key_blocking();
  void changed();
  void echo_erase();
  void need_terminal();
  void start_asked();
  void settle_start();
  void teletype(std::string_view bytes);
  void teletype(uint8_t byte) { teletype(std::string_view(reinterpret_cast<char*>(&byte), 1)); }
  std::string outward(std::string_view text, Written written) const;
  void teletype_written(std::string_view text, Written written);
  void put_glyph(uint8_t byte);

  Screen screen_;
  Backend& backend_;
  code_pages::CodePage page_;     // the cells' bytes
  bool linux_text_utf8_ = false;  // text for Linux converted to UTF-8
  bool terminal_taken_ = false;   // an operation has needed the terminal, and it was taken
  bool start_unknown_ = false;    // the terminal has not said where its cursor stood: held_ holds
  StartHold held_;                // the model's operations meanwhile
};

// The program's command line: its arguments joined by single blanks, the
// text that the PC would have passed.
std::string command_line(int argc, char** argv);

}  // namespace console

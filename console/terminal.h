#pragma once
// The backend of a real process: the model shown on the controlling
// terminal, keys from standard input, stream output to standard output,
// children through COMSPEC, keystrokes handed to the calling shell.
//
// The display is /dev/tty whether or not the standard streams are
// redirected; without one the program runs headless (the model is kept,
// nothing is drawn). take_terminal() takes it: the steps of terminal_setup.h
// (raw mode, the end guard armed), then the terminal asked where its cursor
// stands, whose answer sets the model's cursor once a frame needs it
// (place_start_cursor); end() gives it back. All terminal state is in this
// one record.

#include <cstdint>
#include <string>
#include <string_view>

#include "console/backend.h"
#include "console/keys/key_decoder.h"
#include "console/keys/piped_keys.h"
#include "console/screen/renderer.h"
#include "console/terminal/late_reply.h"
#include "console/terminal/size_report.h"
#include "console/terminal/terminal_setup.h"

namespace console {

class TerminalBackend : public Backend {
 public:
  // Output that never waits still reaches the terminal this often: text
  // that scrolls is seen scrolling, at about 33 frames a second, while the
  // frames stay few enough to cost little beside the output itself.
  static constexpr int kFrameIntervalMs = 30;

  // The cells' bytes and typed characters are in page.
  explicit TerminalBackend(const code_pages::CodePage& page);
  TerminalBackend(const code_pages::CodePage& page, const TerminalTraits& traits);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  KeyCode poll_key() override;
  bool wait_for_input() override;
  bool output_is_screen() override { return output_is_screen_; }
  void take_terminal(Screen& screen) override;
  bool start_cursor_pending() override { return start_pending_; }
  void place_start_cursor(Screen& screen) override;
  void drop_start_cursor() override { start_pending_ = false; }
  void write_output(std::string_view bytes) override;
  int write_report(std::string_view bytes, bool to_error) override;
  void present(Screen& screen) override;
  void present_at_end(Screen& screen, bool erased) override;
  // A frame once kFrameIntervalMs have passed since the last one.
  void present_when_due(Screen& screen) override;
  void run_command(Screen& screen, std::string_view command) override;
  void queue_keystrokes(std::string_view keystrokes) override;

  // The program has ended: the terminal put back in the modes found (SGR,
  // scroll region, cursor visible at the model's cursor), and the line about
  // refused keystrokes, if any, written on standard error.
  void end(const Screen& screen);

 private:
  void give_back(const Screen& screen);
  void take_again();
  void take_continue();
  bool ask_start_cursor(bool at_take);
  void start_unanswered(Screen& screen);
  int answer_window_ms() const;
  void scroll_to_bottom_row(int cursor_row);
  void clear_top_rows();
  void read_size();
  void take_answered_size();
  void take_resize();
  void decode(std::string_view bytes);
  void feed_keys(std::string_view keys, int64_t now_ms);
  std::string pass_answers(std::string_view bytes, int64_t now_ms);
  void note_answers();
  void act_on_signal_key();
  void take_released();
  void look_before_settling();
  void await_answers(int64_t deadline_ms, bool keep_keys);
  void wait_for_late_reply(bool keep_keys);
  bool read_keys();
  bool await_input();
  bool wait_on_keys();
  void write_display(std::string_view bytes);

  int display_fd_ = -1;              // the controlling terminal; -1 headless
  bool display_unshowable_ = false;  // there is one, but it cannot show the screen: headless
  bool keys_from_terminal_ = false;  // standard input is a terminal: keys decoded
  bool keys_share_display_ = false;  // and it is the display, whose answers come in with keys
  bool output_is_screen_ = false;    // standard output is a terminal, and shown
  bool taken_ = false;               // the terminal is in the console's hands
  bool keys_ended_ = false;          // standard input has ended (or hung up)
  bool over_ssh_ = false;            // SSH_CONNECTION or SSH_TTY is set: a slow link is likely
  bool start_pending_ = false;       // the start cursor is asked for and not yet placed
  bool start_at_take_ = false;       // and it was asked at the take, not after a child
  bool answers_ = true;              // the terminal has not shown that it leaves queries unanswered
  bool input_pushed_ = false;  // keystrokes went into the terminal's input: never read it again
  int64_t asked_ms_ = 0;       // when the terminal was last asked
  int rows_ = kUnknownTerminalSize.rows, cols_ = kUnknownTerminalSize.cols;  // the display's size
  bool size_known_ = false;    // the kernel gave the size: the terminal need not be asked
  TerminalSetup setup_;        // the modes taken, and how they are given back
  Renderer renderer_;          // what the display shows, and the bytes to change it
  KeyDecoder decoder_;         // terminal key sequences to PC codes
  LateReply late_reply_;       // the answers to the last query, read among the keys
  PipedKeys piped_keys_;       // keys from a standard input that is no terminal
  KeyCode found_key_ = 0;      // a decoded key that a wait found, not yet polled
  std::string refused_;        // the refused-keystrokes line, for the end
  int64_t last_frame_ms_ = 0;  // when the last frame was sent
};

}  // namespace console

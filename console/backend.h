#pragma once
// The platform behind the console: where the model is shown, where keys and
// standard output go, how processes run. The terminal backend serves a real
// process; the test console's backend records everything instead.

#include <string_view>

#include "console/console.h"

namespace console {

class Backend {
 public:
  virtual ~Backend() = default;

  // The next key, or 0 at once when none is waiting.
  virtual KeyCode poll_key() = 0;
  // Blocks until a key may be waiting. False at the end of the input.
  virtual bool wait_for_input() = 0;

  // Whether standard output is the screen: then its bytes go through the
  // teletype into the model.
  virtual bool output_is_screen() = 0;
  // The bytes as they go to standard output. A backend whose output is the
  // screen has nothing more to do with them.
  virtual void write_output(std::string_view bytes) = 0;
  // The bytes as they go to standard output or standard error, whatever
  // they are, a terminal included. Gives 0, or the error number of the
  // write that refused them.
  virtual int write_report(std::string_view bytes, bool to_error) = 0;

  // Takes the terminal for the program, once, before the first operation
  // that needs it; the model's cursor may be set to where the terminal's
  // stands, now or, where the answer is pending, by place_start_cursor.
  virtual void take_terminal(Screen& screen) = 0;
  // Whether the terminal was asked where its cursor stood, when it was taken
  // (or taken again after a child), and the model's cursor is not yet set
  // from the answer. Until then the console holds what it would place from
  // that cursor, and no frame that depends on it goes out.
  virtual bool start_cursor_pending() { return false; }
  // Waits a short time for the answer and sets the model's cursor from it.
  virtual void place_start_cursor(Screen& /*screen*/) {}
  // Nothing shown depends on where the cursor stood (the screen was cleared
  // and everything since placed by position): the answer is not waited for,
  // and is dropped when it comes.
  virtual void drop_start_cursor() {}

  // Shows the model; takes its changes (touched cells, scrolls, bells).
  // Only once the terminal is taken.
  virtual void present(Screen& screen) = 0;
  // The last frame, as the program ends. With erased the end went through a
  // screen clear: a backend that shows the model may leave the terminal
  // erased in its own colours.
  virtual void present_at_end(Screen& screen, bool /*erased*/) { present(screen); }
  // The model has changed with no wait in sight: a backend that shows it
  // may do so now, so that output which keeps coming is seen as it comes.
  virtual void present_when_due(Screen& /*screen*/) {}

  // Runs the command text through COMSPEC and waits for it; the screen may
  // be changed by what the child leaves (the cursor, on a terminal).
  virtual void run_command(Screen& screen, std::string_view command) = 0;
  virtual void queue_keystrokes(std::string_view keystrokes) = 0;

  // A step of the program's main loop. A backend may end the program here;
  // the terminal's does nothing, the test console's may keep a step budget.
  virtual void loop_step() {}
};

}  // namespace console

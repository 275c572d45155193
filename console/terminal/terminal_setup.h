#pragma once
// Taking the terminal as one list of set-up steps, each with its undo (the
// list is in terminal_setup.cpp). Taking it, taking it again after a child,
// giving it back and the end guard's undo on a sudden end are all walks of
// that list, so that a mode added there is set and put back on every path.

#include <string>
#include <string_view>

#include "console/terminal/tty_modes.h"

namespace console {

// The bytes that put back the display's modes, each step's undo in the
// order of the give-back. An undo that moves the cursor (the scroll region's
// reset homes it) is written between before_move and after_move: the
// give-back passes a cursor position to go back to after it, the end guard
// a cursor save before it and a restore after it.
std::string display_undo(std::string_view before_move, std::string_view after_move);

class TerminalSetup {
 public:
  // Takes the terminal: every step in the list's order, then the end guard
  // armed with their undo, built here so that a signal handler only carries
  // it out. display_fd is the display (-1: headless); keys_fd standard input
  // when it is a terminal other than the display (-1: none).
  void take(int display_fd, int keys_fd);
  // The steps again after give_back, from the modes found at the start:
  // whatever modes a child left are not kept.
  void take_again();
  // The display's bytes of the last take, not sent yet: the caller sends
  // them before its next bytes to the display, in the same write.
  std::string take_owed();
  // Every step undone, in the reverse order. The display's modes are put
  // back by the bytes of display_undo, which the caller makes (the renderer
  // knows where the cursor goes back to); then the end guard is disarmed.
  void give_back(std::string_view display_bytes);

  // The terminal has the kitty keyboard protocol (its answer says so): its
  // flags are pushed at every take from now on, the first time at once
  // where the terminal is taken, and popped at every give-back.
  void use_keyboard_protocol();
  bool keyboard_protocol_pushed() const { return protocol_pushed_; }

  // The raw modes of the display, and of standard input when it is another
  // terminal; their found() modes tell how typed input is read.
  const TtyModes& display_modes() const { return display_modes_; }
  const TtyModes& key_modes() const { return key_modes_; }

 private:
  void take_steps(bool again);
  void arm_guard() const;
  void write_display(std::string_view bytes) const;

  std::string owed_;              // the display's bytes of a take, sent with the next write
  bool has_protocol_ = false;     // the terminal has the keyboard protocol
  bool protocol_pushed_ = false;  // its flags are pushed now
  int display_fd_ = -1;           // -1 headless
  int keys_fd_ = -1;              // -1 when keys come from the display or from no terminal
  TtyModes display_modes_;        // raw mode on the display
  TtyModes key_modes_;            // raw mode on standard input, when another terminal
};

}  // namespace console

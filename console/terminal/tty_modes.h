#pragma once
// Raw mode on a terminal, paired with its undo: the modes found are kept and
// put back when the terminal is given back, for a child or at the end.

#include <termios.h>

#include <optional>

namespace console {

// The modes the console reads keys in, from the modes found: no line
// editing, no echo, no flow control and no input translation, so that every
// key reaches the program as its bytes; ISIG stays, so that the interrupt
// character (Ctrl+C) still ends the program and the suspend character
// (Ctrl+Z) still stops it, while the quit, literal-next and discard
// characters are switched off and arrive as the codes of their keys. Output processing is left as
// found. A read returns as soon as one byte has come.
termios raw_modes(const termios& found);

class TtyModes {
 public:
  // Reads fd's modes and puts it in raw mode. False when fd is not a
  // terminal (or its modes cannot be read); then nothing is changed.
  bool take(int fd);
  // Puts the modes found back; nothing when not taken.
  void give_back();
  // Raw mode again after give_back, or after a stop while another program
  // had the terminal, from the modes found at the start: whatever modes a
  // child or a shell left are not kept.
  void take_again();

  bool taken() const { return taken_; }
  int fd() const { return fd_; }
  // The modes found, for the restore on a sudden end.
  const std::optional<termios>& found() const { return found_; }

 private:
  int fd_ = -1;                   // the terminal
  std::optional<termios> found_;  // as the console found them at the start
  bool taken_ = false;            // raw mode in force
};

}  // namespace console

#pragma once
// Shows the cell model on a terminal: keeps a record of what the terminal
// shows and sends only the cells that differ, in one string of bytes per
// frame. Pure: it writes nothing itself.

#include <array>
#include <string>

#include "console/screen.h"

namespace console {

enum class ColourMode {
  kAnsi16,      // PC colours as the ANSI colours of the same hue
  kTrueColour,  // the exact VGA palette as 24-bit colour
  kMonochrome,  // no colour: reverse, bold or plain
};

// COLORTERM "truecolor" or "24bit" gives 24-bit colour; a non-empty
// NO_COLOR gives monochrome and wins. Either may be null.
ColourMode colour_mode_from(const char* colorterm, const char* no_color);

class Renderer {
 public:
  explicit Renderer(ColourMode mode) : mode_(mode) {}

  // The terminal's size; only the part of the model that fits is shown.
  void set_terminal_size(int rows, int cols);
  // The bytes that bring the terminal up to date with screen: its scrolls
  // (confined to rows 1 to 25), the cells that differ, bells, and the
  // cursor where the model has it (hidden while the frame paints). Takes
  // the screen's changes.
  std::string frame(Screen& screen);
  // The terminal may show anything: a cell is sent when it is next written,
  // whatever the model holds. At start and after a child program.
  void forget();
  // After a resize: every known cell is sent again at the next frame.
  void redraw_known();
  // The bytes that put the terminal's modes back as a program found them:
  // SGR reset, scroll region reset, cursor visible.
  static std::string restore_modes();

 private:
  struct Shown {
    Cell cell;
    bool known = false;
  };
  ColourMode mode_;
  int rows_ = kRows;
  int cols_ = kCols;
  std::array<Shown, kCells> shown_{};
};

}  // namespace console

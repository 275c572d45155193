#pragma once
// The terminal the end-to-end tests look at: libvterm's screen, fed with what
// the program wrote, read back cell by cell. Rows and columns count from 1, as
// in the programs.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace e2e {

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  friend bool operator==(Rgb, Rgb) = default;
};
std::ostream& operator<<(std::ostream& out, Rgb rgb);  // "#AA0000", for test messages

struct Colour {
  int index = -1;           // palette index the program chose (SGR 30-37, 90-97, 38;5;n), else -1
  bool is_default = false;  // the terminal's default colour (nothing chosen, or SGR 39 / 49)
  Rgb rgb;  // as shown: the palette entry (0-15 are the VGA colours), the 24-bit colour, the
            // default
};

struct Cell {
  char32_t glyph = U' ';  // the character shown; a space where nothing was written
  Colour fg;              // foreground
  Colour bg;              // background
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
};

struct Position {
  int row = 0;  // 1-based
  int col = 0;  // 1-based
  friend bool operator==(Position, Position) = default;
};
std::ostream& operator<<(std::ostream& out, Position pos);  // "(row,col)"

class Emulator {
 public:
  Emulator(int rows, int cols);
  ~Emulator();
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  // Applies bytes the program wrote (UTF-8, escape sequences split anywhere).
  void feed(std::string_view bytes);
  // What the terminal answered since the last call (cursor position reports,
  // device attributes), to be sent to the program.
  std::string take_replies();
  // Whether a DEC private mode (DECCKM 1, DECOM 6, DECAWM 7, mouse 1000,
  // bracketed paste 2004, ...) is set, asked of the emulator with DECRQM;
  // nullopt when it does not know the mode. The answer is not a reply.
  std::optional<bool> dec_mode(int mode);
  void resize(int rows, int cols);

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  // Columns first_col..last_col of a row as UTF-8, blanks kept.
  std::string text(int row, int first_col, int last_col) const;
  // A whole row as UTF-8 without its trailing blanks; "" outside the screen.
  std::string row_text(int row) const;
  // The cell at (row, col); a default blank outside the screen.
  Cell cell(int row, int col) const;
  // Where text first starts, reading rows top to bottom (matches within one row).
  std::optional<Position> find_text(std::string_view text) const;

  Position cursor() const;
  bool cursor_visible() const { return cursor_visible_; }
  bool alt_screen() const { return alt_screen_; }
  int bells() const { return bells_; }
  // Every row, numbered, then the cursor: for the message of a failed test.
  std::string dump() const;

 private:
  friend struct EmulatorCallbacks;

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int rows_;
  int cols_;
  std::string replies_;         // answers waiting to be taken
  bool cursor_visible_ = true;  // DECTCEM as last set
  bool alt_screen_ = false;     // ?1049 / ?47 in force
  int bells_ = 0;               // BEL received
};

}  // namespace e2e

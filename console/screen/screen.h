#pragma once
// The 80 x 25 cell model: the display memory of the programs. Every console
// operation acts on it, and the renderer shows it on the terminal.

#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>

namespace console {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;
inline constexpr int kCells = kRows * kCols;

inline constexpr uint8_t kBlank = 32;
inline constexpr uint8_t kAttrDefault = 7;  // light grey on black: the clear screen's attribute

struct Cell {
  uint8_t ch = kBlank;          // a byte of the code page (437 unless chosen otherwise)
  uint8_t attr = kAttrDefault;  // background * 16 + foreground, bit 7 blink
  friend bool operator==(Cell, Cell) = default;
};

class Screen {
 public:
  // Stores the bytes of text with attr along the linear cell order from
  // (row, col); cells that fall outside the buffer are skipped.
  void write_at(std::string_view text, int row, int col, uint8_t attr);
  // Every cell blank in attribute 7, the cursor at row 1, column 1.
  void clear();
  // The cell at (row, col); a blank in attribute 7 outside the screen.
  Cell cell(int row, int col) const;
  Cell cell_at(size_t index) const { return cells_[index]; }

  // The teletype: one byte of stream output at the cursor (CR, LF, BS, TAB,
  // BEL, printable), as the PC's console output shows it.
  void teletype(uint8_t byte);
  void teletype(std::string_view bytes);
  // A byte shown as its glyph at the cursor, as the teletype shows a
  // printable byte, whatever control it would be to the teletype.
  void put_glyph(uint8_t byte) { put_printable(byte); }

  void locate(int row, int col) { row_ = row, col_ = col; }
  int cursor_row() const { return row_; }
  int cursor_col() const { return col_; }
  bool cursor_visible() const { return cursor_visible_; }
  void set_cursor_visible(bool visible) { cursor_visible_ = visible; }
  bool cursor_on_screen() const { return row_ >= 1 && row_ <= kRows && col_ >= 1 && col_ <= kCols; }

  // What changed since the renderer last took it: cells written (scrolled
  // along with their cells), whole-screen scrolls, bells rung.
  const std::bitset<kCells>& touched() const { return touched_; }
  int pending_scrolls() const { return scrolls_; }
  int pending_bells() const { return bells_; }
  // Every cell was written with a blank since the changes were last taken:
  // the screen was cleared, whatever was written over the blanks after.
  bool cleared() const { return blanked_.all(); }
  void take_changes() { touched_.reset(), blanked_.reset(), scrolls_ = 0, bells_ = 0; }

 private:
  void put_printable(uint8_t byte);
  void line_feed();
  void scroll_up(uint8_t new_row_attr);
  void clamp_cursor();
  void store(int index, Cell cell);

  std::array<Cell, kCells> cells_{};
  int row_ = 1;                 // cursor row, 1-based; may stand off the screen after locate
  int col_ = 1;                 // cursor column, 1-based
  bool cursor_visible_ = true;  // the programs never hide it; a child may have
  std::bitset<kCells> touched_;
  std::bitset<kCells> blanked_;  // written with a blank since the changes were taken
  int scrolls_ = 0;
  int bells_ = 0;
};

}  // namespace console

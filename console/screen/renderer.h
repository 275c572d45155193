#pragma once
// Shows the cell model on a terminal: keeps a record of what the terminal
// shows and sends only the cells that differ, in one string of bytes per
// frame. Pure: it writes nothing itself.
//
// On a terminal with back-colour erase (erased cells take the background of
// the SGR state) runs of blanks are erased rather than painted, and a scroll
// leaves its new row in the pen's colour. Without it erased cells show the
// terminal's default colours, so blanks are painted cell by cell.

#include <array>
#include <bitset>
#include <optional>
#include <string>

#include "code_pages/code_page.h"
#include "console/screen/colour.h"
#include "console/screen/glyph_set.h"
#include "console/screen/screen.h"
#include "console/screen/terminal_traits.h"
#include "console/screen/window.h"

namespace console {

class Renderer {
 public:
  explicit Renderer(TerminalTraits traits)
      : mode_(traits.colour),
        erase_in_pen_(traits.back_colour_erase && traits.colour != ColourMode::kMonochrome),
        repeat_(traits.repeat),
        glyphs_(code_pages::standard(), traits.glyphs, traits.alternate_set) {}

  // The code page whose glyphs show the cells' bytes; 437 until told.
  void set_code_page(const code_pages::CodePage& page) {
    glyphs_ = GlyphSet(page, glyphs_.mode(), glyphs_.alternate_set());
  }
  // The terminal's size. A smaller one than the model shows the window of
  // it that holds the cursor (window.h). The terminal may have moved its
  // cursor and reset its scroll region.
  void set_terminal_size(int rows, int cols);
  // The bytes that bring the terminal up to date with screen: its scrolls
  // (confined to rows 1 to 25), the cells that differ, bells, and the
  // cursor where the model has it (hidden while the frame paints). Takes
  // the screen's changes. Empty when the terminal is up to date.
  std::string frame(Screen& screen);
  // The last frame of a run that ends through a screen clear: the whole
  // terminal erased in its own default colours, with the cursor where the
  // model has it, rather than painted in the program's colours under the
  // shell's next prompt. Takes the screen's changes.
  std::string erased_end(Screen& screen);
  // The terminal may show anything: a cell is sent when it is next written,
  // whatever the model holds. At start and after a child program.
  void forget();
  // After a resize, whose reflow may have left pieces of rows anywhere: the
  // bytes that erase the whole terminal in its default colours; every cell
  // that the terminal showed for the model is sent again at the next frame.
  std::string resized();
  // After another program wrote over the screen (while this one was
  // stopped): the bytes that erase the screen's part of the terminal in its
  // default colours; every cell that the terminal showed for the model is
  // sent again at the next frame, and the cursor.
  std::string repaint();
  // The bytes that put the display's modes back as a program found them
  // (display_undo of terminal_setup.h: SGR reset, scroll region reset, the
  // cursor visible), the cursor put back at the model's cursor (within the
  // screen). Call forget() before painting again if something else used
  // the terminal meanwhile.
  std::string restore(const Screen& screen);

 private:
  struct Shown {
    Cell cell;           // what the terminal shows in the cell
    bool known = false;  // false: whatever the shell or a child left
  };
  struct Position {
    int row = 0, col = 0;  // 1-based terminal position
    friend bool operator==(Position, Position) = default;
  };

  // What one frame works from.
  struct Frame {
    const Screen& screen;            // the model to show
    std::bitset<kCells> candidates;  // cells written since the last frame, or owed a send
    bool scrolled;                   // the model scrolled: a cell of any row may differ
  };

  int shown_rows() const { return window_.rows; }
  int shown_cols() const { return window_.cols; }
  // The model's rows and columns in view.
  int first_row() const { return window_.top; }
  int last_row() const { return window_.top + window_.rows - 1; }
  int first_col() const { return window_.left; }
  int last_col() const { return window_.left + window_.cols - 1; }
  // Where the model's cell (row, col), in view, stands on the terminal.
  Position at(int row, int col) const { return {row - window_.top + 1, col - window_.left + 1}; }
  void follow_cursor(std::string& out, const Screen& screen, bool from_top);
  void scroll_window(std::string& out, int rows_down);
  void set_scroll_region(std::string& out);
  void unshow_row(int row);
  void erase_view(std::string& out);
  void forget_shown();
  void erase_outside(std::string& out);
  void replay_scrolls(std::string& out, const Screen& screen);
  void scroll_record(uint8_t attr, bool known);
  void carry_above(int scrolls);
  void paint_cells(std::string& out, Frame& frame);
  void erase_blanks(std::string& out, const Frame& frame);
  bool erase_screen(std::string& out, const Frame& frame);
  std::optional<Cell> common_blank(const Screen& screen) const;
  bool erase_pays(const Frame& frame, Cell blank) const;
  bool erasable(const Screen& screen, int row, int from_col) const;
  static bool any_in_row(const std::bitset<kCells>& cells, int row);
  void erase_row_tail(std::string& out, const Frame& frame, int row);
  void erase_in_row(std::string& out, int cells);
  int blank_tail_start(const Screen& screen, int row) const;
  int owed_cells(const Frame& frame, int row, int from_col) const;
  void record_erased(int row, int first_col, int last_col, uint8_t attr);
  void hide_to_move(std::string& out, Position to);
  // The one test of whether the frame sends a cell; in line, as every cell
  // of a frame asks it.
  bool owed(const Frame& frame, size_t index) const {
    return (frame.scrolled || frame.candidates[index]) && out_of_date(index, frame.screen);
  }
  bool out_of_date(size_t index, const Screen& screen) const;
  bool bridges_gap(const Frame& frame, int row, int col) const;
  int repeat_run(std::string& out, const Frame& frame, int row, int col);
  bool any_owed(const Frame& frame, int row, int first_col, int last_col) const;
  void paint(std::string& out, int row, int col, Cell cell);
  uint8_t pen_for(Cell cell) const;
  void switch_alternate(std::string& out, bool on);
  void move_to(std::string& out, Position to);
  void set_pen(std::string& out, uint8_t attr);
  void hide_cursor(std::string& out);
  void place_cursor(std::string& out, const Screen& screen);

  ColourMode mode_;
  bool erase_in_pen_;               // erased cells take the pen's background (bce, in colour)
  bool repeat_;                     // runs of one cell may be sent with REP
  GlyphSet glyphs_;                 // what each byte of a cell is sent as
  bool alternate_on_ = false;       // the alternate set is on (within a frame only)
  bool alternate_enabled_ = false;  // its enable string was sent since the terminal was taken
  int rows_ = kRows;                // the terminal's size
  int cols_ = kCols;
  Window window_;                      // the part of the model that the terminal shows
  std::array<Shown, kCells> shown_{};  // the terminal's top-left 80 x 25, by model index
  std::bitset<kCells> resend_;         // to be sent at the next chance whatever the record says
  std::optional<Position> cursor_;     // the terminal's cursor; empty when unknown (wrap pending)
  std::optional<bool> cursor_shown_;   // whether the terminal's cursor is visible
  std::optional<uint8_t> pen_;         // the attribute of the terminal's SGR state
  int region_bottom_ = 0;              // the scroll region set (rows 1 to it); 0 when unknown
};

}  // namespace console

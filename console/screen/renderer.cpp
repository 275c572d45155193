#include "console/screen/renderer.h"

#include <algorithm>

#include "console/terminal/control_sequences.h"
#include "console/terminal/terminal_setup.h"

namespace console {

namespace {

constexpr uint8_t kNoBlink = 0x7F;
// Below this many cells to send, erasing a run of blanks costs more bytes
// than painting it (a move, perhaps an SGR, and the erase itself).
constexpr int kEraseWorthCells = 8;

// The model's index of a cell that is on the screen.
size_t index_of(int row, int col) {
  return static_cast<size_t>((row - 1) * kCols + (col - 1));
}

}  // namespace

void Renderer::set_terminal_size(int rows, int cols) {
  rows_ = rows, cols_ = cols;
  window_ = window_for_size(window_, rows, cols);
  // A resize may move the cursor (reflow) and resets the scroll region on
  // some terminals.
  cursor_.reset();
  region_bottom_ = 0;
}

void Renderer::forget() {
  window_ = window_for_size(Window{}, rows_, cols_);  // from the top left again
  shown_.fill(Shown{});
  resend_.reset();
  cursor_.reset();
  cursor_shown_.reset();
  pen_.reset();
  region_bottom_ = 0;
  alternate_on_ = false;
  alternate_enabled_ = false;
}

std::string Renderer::resized() {
  std::string out(control::kSgrReset);
  out += control::kEraseScreen;
  pen_.reset();
  forget_shown();
  return out;
}

std::string Renderer::repaint() {
  std::string out;
  cursor_shown_.reset();
  erase_view(out);
  return out;
}

// The terminal's rows that show the model, erased in the default colours;
// nothing of the model is shown there any more.
void Renderer::erase_view(std::string& out) {
  out += control::kSgrReset;
  pen_.reset();
  for (int row = 1; row <= shown_rows(); ++row) {
    move_to(out, Position{row, 1});
    erase_in_row(out, shown_cols());
  }
  forget_shown();
}

// The terminal no longer shows what the record says: every cell it showed
// for the model is owed again, and none is known.
void Renderer::forget_shown() {
  for (size_t i = 0; i < kCells; ++i) {
    if (shown_[i].known) resend_.set(i);
    shown_[i] = Shown{};
  }
}

// The row from the cursor on, as far as the model's columns go: the whole
// line where the terminal is no wider, and no further where it is.
void Renderer::erase_in_row(std::string& out, int cells) {
  if (cols_ <= kCols)
    out += control::kEraseLineTail;
  else
    control::append_erase_characters(out, cells);
}

std::string Renderer::frame(Screen& screen) {
  std::string out;
  replay_scrolls(out, screen);
  follow_cursor(out, screen, screen.cleared());
  if (screen.cleared()) erase_outside(out);
  Frame frame{screen, screen.touched() | resend_, screen.pending_scrolls() > 0};
  paint_cells(out, frame);
  switch_alternate(out, false);
  out.append(static_cast<size_t>(screen.pending_bells()), control::kBel);
  place_cursor(out, screen);
  screen.take_changes();
  return out;
}

// The screen was cleared by the program's last step: its blanks become the
// terminal's own, whatever colours the model gave them.
std::string Renderer::erased_end(Screen& screen) {
  std::string out(control::kSgrReset);
  out += control::kEraseScreen;
  pen_.reset();
  shown_.fill(Shown{});  // the model's blanks, in the terminal's colours: the shell's now
  resend_.reset();
  place_cursor(out, screen);
  screen.take_changes();
  return out;
}

// The cursor goes back after the undo that homes it (the region's reset).
std::string Renderer::restore(const Screen& screen) {
  const Position to = at(std::clamp(screen.cursor_row(), first_row(), last_row()),
                         std::clamp(screen.cursor_col(), first_col(), last_col()));
  std::string back;
  control::append_cursor_position(back, to.row, to.col);
  pen_.reset();
  region_bottom_ = 0;
  cursor_ = to;
  cursor_shown_ = true;
  return display_undo({}, back);
}

// --- The window of a smaller terminal ---

// A window that must move down or up by fewer rows than it holds scrolls
// the terminal, so that what the shell left moves with the model; any other
// move repaints the window. What comes into view is painted by the frame.
// After a screen clear the window is the top-most that holds the cursor,
// wherever it stood: a new screen starts at its top.
void Renderer::follow_cursor(std::string& out, const Screen& screen, bool from_top) {
  Window from = window_;
  if (from_top) from.top = 1;
  const Window moved = window_following(from, screen.cursor_row(), screen.cursor_col());
  if (moved == window_) return;
  hide_cursor(out);
  const int rows_down = moved.top - window_.top;
  if (moved.left != window_.left || std::abs(rows_down) >= window_.rows) {
    window_ = moved;
    erase_view(out);
    return;
  }
  scroll_window(out, rows_down);
  window_ = moved;
}

// The terminal's rows moved by the window's move, and the model rows that
// leave the view no longer shown.
void Renderer::scroll_window(std::string& out, int rows_down) {
  set_scroll_region(out);
  out += control::kSgrReset;  // the rows that come in are blank in the default colours
  pen_.reset();
  if (rows_down > 0) {
    control::append_scroll_up(out, rows_down);
    for (int row = first_row(); row < first_row() + rows_down; ++row) unshow_row(row);
  } else {
    control::append_scroll_down(out, -rows_down);
    for (int row = last_row() + rows_down + 1; row <= last_row(); ++row) unshow_row(row);
  }
}

void Renderer::set_scroll_region(std::string& out) {
  if (region_bottom_ == shown_rows()) return;
  control::append_scroll_region(out, shown_rows());
  region_bottom_ = shown_rows();
  cursor_ = Position{1, 1};  // setting the region homes the cursor
}

// A model row out of view: what the terminal showed of it is owed when it
// comes back.
void Renderer::unshow_row(int row) {
  for (int col = 1; col <= kCols; ++col) {
    const size_t index = index_of(row, col);
    if (shown_[index].known) resend_.set(index);
    shown_[index] = Shown{};
  }
}

// --- A larger terminal ---

// What lies beyond the model's 80 x 25 belongs to the terminal: a screen
// clear erases it, in the terminal's default colours.
void Renderer::erase_outside(std::string& out) {
  if (rows_ <= kRows && cols_ <= kCols) return;
  hide_cursor(out);
  out += control::kSgrReset;
  pen_.reset();
  if (cols_ > kCols) {
    for (int row = 1; row <= kRows; ++row) {
      move_to(out, Position{row, kCols + 1});
      out += control::kEraseLineTail;
    }
  }
  if (rows_ > kRows) {
    move_to(out, Position{kRows + 1, 1});
    out += control::kEraseToEnd;
  }
}

// The model's scrolls, done by the terminal within rows 1 to 25 so that
// what the shell left above moves up with the rest. A scroll of the whole
// region or more leaves only new rows, so no more are sent.
void Renderer::replay_scrolls(std::string& out, const Screen& screen) {
  int scrolls = std::min(screen.pending_scrolls(), kRows);
  carry_above(scrolls);
  resend_ >>= static_cast<size_t>(scrolls * kCols);  // moves along with the model's cells
  const int bottom = shown_rows();
  const int count = std::min(scrolls, bottom);
  if (count == 0) return;
  hide_cursor(out);
  set_scroll_region(out);
  move_to(out, Position{bottom, 1});
  // A terminal wider than the model erases the whole of the new row, past
  // column 80 too: there it takes the default colours, never the program's.
  // Where the window ends above row 25 the rows that come in at its bottom
  // are model rows from below the view, not fresh ones: they come in blank
  // in the default colours, unknown, and what was written there is owed.
  const bool from_below = last_row() < kRows;
  const bool default_pen = mode_ == ColourMode::kMonochrome || cols_ > kCols || from_below;
  if (default_pen) {
    out += control::kSgrReset;
    pen_.reset();
  }
  for (int k = count - 1; k >= 0; --k) {
    // The new row shows blank in its pen's background (back-colour erase):
    // the pen of the row as the model has it now saves repainting it. A
    // monochrome pen would not reverse erased cells, so there it is plain.
    uint8_t attr = screen.cell(last_row() - k, first_col()).attr & kNoBlink;
    if (default_pen)
      attr = kAttrDefault;
    else
      set_pen(out, attr);
    out += control::kLf;
    scroll_record(attr, !from_below);
  }
  // Without back-colour erase the new rows show the terminal's own default
  // colours, which no colour attribute names: they are sent again whatever
  // they hold. (A monochrome pen is the default one for blanks.) Rows from
  // below send what is not a plain blank, which the shell's default blank
  // stands for, as it does for cells never written.
  if (!from_below && ((erase_in_pen_ && !default_pen) || mode_ == ColourMode::kMonochrome)) return;
  for (int row = last_row() - count + 1; row <= last_row(); ++row)
    for (int col = first_col(); col <= last_col(); ++col)
      if (!from_below || screen.cell(row, col) != Cell{}) resend_.set(index_of(row, col));
}

void Renderer::scroll_record(uint8_t attr, bool known) {
  auto first = shown_.begin();
  std::copy(first + kCols, first + static_cast<std::ptrdiff_t>(index_of(last_row() + 1, 1)), first);
  for (int col = 1; col <= kCols; ++col)
    shown_[index_of(last_row(), col)] =
        Shown{Cell{kBlank, attr}, known && col >= first_col() && col <= last_col()};
  std::fill(first, first + static_cast<std::ptrdiff_t>(index_of(first_row(), 1)), Shown{});
}

// The rows in view that the model's scrolls carry above the window: what
// the terminal showed of them is owed when they come back into view (the
// bits move with the model's cells, after this).
void Renderer::carry_above(int scrolls) {
  for (int row = first_row(); row <= last_row(); ++row) {
    const int lands = row - scrolls;
    if (lands < 1 || lands >= first_row()) continue;
    for (int col = 1; col <= kCols; ++col)
      if (shown_[index_of(row, col)].known) resend_.set(index_of(row, col));
  }
}

// Without a scroll, a cell can differ from the record only where the model
// was written or a send is owed; a scroll may shift a row of the model that
// did not fit under one the terminal erased, so then every cell is looked at.
void Renderer::paint_cells(std::string& out, Frame& frame) {
  if (!frame.scrolled && frame.candidates.none()) return;
  erase_blanks(out, frame);
  frame.candidates = frame.screen.touched() | resend_;  // an erase owes what it wiped
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      const size_t index = index_of(row, col);
      if (!owed(frame, index)) {
        if (window_.shows(row, col) && cursor_ == at(row, col) && bridges_gap(frame, row, col))
          paint(out, row, col, frame.screen.cell_at(index));
        continue;
      }
      // A cell out of view waits until it comes into view.
      if (!window_.shows(row, col)) {
        resend_.set(index);
        continue;
      }
      paint(out, row, col, frame.screen.cell_at(index));
      resend_.reset(index);
      col += repeat_run(out, frame, row, col);
    }
  }
}

// After a cell is painted, the cells behind it in the row that are to show
// the same go as one REP, where the terminal repeats and where that is
// shorter than their characters: a rule of dashes, a row of blanks without
// back-colour erase. Only a plain ASCII character is repeated: terminals
// that repeat at all do not all repeat a character outside it, nor one of
// the alternate set. A cell that already shows the same may be written
// again; one of unknown content never. Gives the cells covered.
int Renderer::repeat_run(std::string& out, const Frame& frame, int row, int col) {
  if (!repeat_) return 0;
  const Cell cell = frame.screen.cell(row, col);
  const WireGlyph& glyph = glyphs_[cell.ch];
  if (glyph.alternate || glyph.bytes.size() != 1 || static_cast<uint8_t>(glyph.bytes[0]) >= 0x80)
    return 0;
  int run = 0;
  for (int next = col + 1; next <= last_col(); ++next) {
    const size_t index = index_of(row, next);
    if (frame.screen.cell_at(index) != cell) break;
    const Shown& shown = shown_[index];
    if (!owed(frame, index) && !(shown.known && shown.cell == cell)) break;
    ++run;
  }
  const int rep_bytes = 3 + (run >= 10) + (run >= 100);
  if (run <= rep_bytes) return 0;
  control::append_repeat(out, run);
  for (int k = 1; k <= run; ++k) {
    shown_[index_of(row, col + k)] = Shown{cell, true};
    resend_.reset(index_of(row, col + k));
  }
  const Position last = at(row, col + run);
  if (last.col >= cols_)
    cursor_.reset();  // the wrap deferred, as after painting the last column
  else
    cursor_ = Position{last.row, last.col + 1};
  return run;
}

// A cell the terminal already shows, where the cursor stands in front of
// it, is written again in the pen's colour when a cell owed follows within
// a few columns: cheaper than a move past it.
bool Renderer::bridges_gap(const Frame& frame, int row, int col) const {
  constexpr int kBridgeCells = 4;  // a move costs at least 4 bytes
  if (!pen_) return false;
  const size_t index = index_of(row, col);
  if (!shown_[index].known || !same_look(mode_, *pen_, pen_for(frame.screen.cell_at(index))))
    return false;
  return any_owed(frame, row, col + 1, std::min(col + kBridgeCells, last_col()));
}

bool Renderer::any_owed(const Frame& frame, int row, int first_col, int last_col) const {
  for (int col = first_col; col <= last_col; ++col)
    if (owed(frame, index_of(row, col))) return true;
  return false;
}

// Untouched cells of unknown content are left alone: they show what the
// shell left there, which the model counts as blank.
bool Renderer::out_of_date(size_t index, const Screen& screen) const {
  if (resend_[index]) return true;
  const Shown& shown = shown_[index];
  if (!shown.known) return screen.touched()[index];
  const Cell cell = screen.cell_at(index);
  return shown.cell.ch != cell.ch || !same_look(mode_, shown.cell.attr, cell.attr);
}

// --- Erasing runs of blanks (back-colour erase only) ---

// A large frame over a screen that is mostly blanks in one attribute starts
// with one erase of the part that is ours (ED 1 from row 25, column 80, or
// the terminal's last cell within them); the rest is painted over it.
// Otherwise each row's trailing blanks are one erase (EL, or ECH on a
// terminal wider than the model, whose further columns are not ours). An
// erase never wipes a cell that shows what the shell left, unless the model
// has written it since.
void Renderer::erase_blanks(std::string& out, const Frame& frame) {
  if (!erase_in_pen_) return;
  if (frame.screen.touched().count() + resend_.count() >= static_cast<size_t>(kCols) &&
      erase_screen(out, frame))
    return;
  for (int row = first_row(); row <= last_row(); ++row)
    if (frame.scrolled || any_in_row(frame.candidates, row)) erase_row_tail(out, frame, row);
}

// Whether any bit of the row is set: the rows that a frame leaves alone need
// no look at their tails.
bool Renderer::any_in_row(const std::bitset<kCells>& cells, int row) {
  for (int col = 1; col <= kCols; ++col)
    if (cells[index_of(row, col)]) return true;
  return false;
}

bool Renderer::erase_screen(std::string& out, const Frame& frame) {
  if (cols_ > kCols) return false;
  const std::optional<Cell> blank = common_blank(frame.screen);
  if (!blank || !erase_pays(frame, *blank)) return false;
  hide_to_move(out, Position{shown_rows(), shown_cols()});
  move_to(out, Position{shown_rows(), shown_cols()});
  set_pen(out, blank->attr & kNoBlink);
  out += control::kEraseToCursor;
  for (int row = first_row(); row <= last_row(); ++row)
    record_erased(row, first_col(), last_col(), blank->attr);
  // What differs from the erased blank is painted after it.
  for (int row = first_row(); row <= last_row(); ++row)
    for (int col = first_col(); col <= last_col(); ++col)
      if (out_of_date(index_of(row, col), frame.screen)) resend_.set(index_of(row, col));
  return true;
}

// Whether erasing the screen to the blank saves more than it costs: the
// blanks owed against the cells shown right now that it would wipe and so
// owe again. Never over a cell that shows what the shell left.
bool Renderer::erase_pays(const Frame& frame, Cell blank) const {
  int blanks_owed = 0, wiped = 0;
  for (int row = first_row(); row <= last_row(); ++row) {
    if (!erasable(frame.screen, row, first_col())) return false;
    for (int col = first_col(); col <= last_col(); ++col) {
      const size_t index = index_of(row, col);
      const bool sent = owed(frame, index);
      if (frame.screen.cell_at(index) == blank)
        blanks_owed += sent ? 1 : 0;
      else
        wiped += sent ? 0 : 1;
    }
  }
  return blanks_owed >= kEraseWorthCells && blanks_owed > 2 * wiped;
}

// The blank cell that fills at least half of the model, if one does.
std::optional<Cell> Renderer::common_blank(const Screen& screen) const {
  std::array<int, 256> blanks{};
  for (size_t i = 0; i < kCells; ++i)
    if (screen.cell_at(i).ch == kBlank) ++blanks[screen.cell_at(i).attr];
  const auto most = std::max_element(blanks.begin(), blanks.end());
  if (*most * 2 < kCells) return std::nullopt;
  return Cell{kBlank, static_cast<uint8_t>(most - blanks.begin())};
}

void Renderer::erase_row_tail(std::string& out, const Frame& frame, int row) {
  const int first = std::max(blank_tail_start(frame.screen, row), first_col());
  const int last = last_col();
  if (first > last || !erasable(frame.screen, row, first) ||
      owed_cells(frame, row, first) < kEraseWorthCells)
    return;
  const uint8_t attr = frame.screen.cell(row, first).attr;
  hide_to_move(out, at(row, first));
  move_to(out, at(row, first));
  set_pen(out, attr & kNoBlink);
  erase_in_row(out, last - first + 1);
  record_erased(row, first, last, attr);
}

// Whether every cell of the row from first_col on may be erased: known to
// the record, or written by the model since the shell left it.
bool Renderer::erasable(const Screen& screen, int row, int from_col) const {
  for (int col = from_col; col <= last_col(); ++col) {
    const size_t index = index_of(row, col);
    if (!shown_[index].known && !screen.touched()[index]) return false;
  }
  return true;
}

// How many cells of the row from first_col to the last shown column the
// terminal lacks.
int Renderer::owed_cells(const Frame& frame, int row, int from_col) const {
  int count = 0;
  for (int col = from_col; col <= last_col(); ++col)
    if (owed(frame, index_of(row, col))) ++count;
  return count;
}

// The first column of the row's last run of blanks in one attribute;
// past the last column when the row ends in something else.
int Renderer::blank_tail_start(const Screen& screen, int row) const {
  const Cell last = screen.cell(row, kCols);
  if (last.ch != kBlank) return kCols + 1;
  int first = kCols;
  while (first > 1 && screen.cell(row, first - 1) == last) --first;
  return first;
}

// The erased cells show blanks in the pen's background: the model's cells,
// whose blink bit a blank does not show.
void Renderer::record_erased(int row, int first_col, int last_col, uint8_t attr) {
  for (int col = first_col; col <= last_col; ++col) {
    const size_t index = index_of(row, col);
    shown_[index] = Shown{Cell{kBlank, attr}, true};
    resend_.reset(index);
  }
}

// --- Painting cells ---

// The cursor is hidden while it is moved about; a cell written where it
// stands (an echo) only moves it on, as typing does.
void Renderer::hide_to_move(std::string& out, Position to) {
  if (cursor_ != to) hide_cursor(out);
}

void Renderer::paint(std::string& out, int row, int col, Cell cell) {
  const Position to = at(row, col);
  hide_to_move(out, to);
  move_to(out, to);
  const WireGlyph& glyph = glyphs_[cell.ch];
  set_pen(out, pen_for(cell));
  switch_alternate(out, glyph.alternate);
  out += glyph.bytes;
  shown_[index_of(row, col)] = Shown{cell, true};
  // After the last column the terminal defers its wrap, and where its
  // cursor then stands differs between terminals: the next cell moves it.
  if (to.col >= cols_)
    cursor_.reset();
  else
    cursor_ = Position{to.row, to.col + 1};
}

// The attribute a cell is painted in: its own, but for a full block drawn as
// a blank, whose background is then the block's colour (without colour,
// reverse video; a black block is a plain blank). A bright colour has no
// background of its own here: its block shows in the colour's dim hue.
uint8_t Renderer::pen_for(Cell cell) const {
  if (!glyphs_[cell.ch].solid) return cell.attr;
  const uint8_t blink = cell.attr & 0x80;
  const uint8_t colour = cell.attr & 0x0F;
  if (mode_ == ColourMode::kMonochrome) return blink | (colour == 0 ? kAttrDefault : 0x70);
  return static_cast<uint8_t>(blink | (colour & 0x07) << 4 | colour);
}

void Renderer::switch_alternate(std::string& out, bool on) {
  if (alternate_on_ == on) return;
  if (on && !alternate_enabled_) {
    out += glyphs_.alternate_set().enable;
    alternate_enabled_ = true;
  }
  out += on ? glyphs_.alternate_set().on : glyphs_.alternate_set().off;
  alternate_on_ = on;
}

void Renderer::move_to(std::string& out, Position to) {
  if (cursor_ == to) return;
  control::append_cursor_position(out, to.row, to.col);
  cursor_ = to;
}

void Renderer::set_pen(std::string& out, uint8_t attr) {
  append_sgr(out, mode_, pen_, attr);
  pen_ = attr;
}

void Renderer::hide_cursor(std::string& out) {
  if (cursor_shown_ == false) return;
  out += control::kHideCursor;
  cursor_shown_ = false;
}

// The terminal's cursor stands where the model's does, or is hidden where
// the model's cannot be seen.
void Renderer::place_cursor(std::string& out, const Screen& screen) {
  bool visible = screen.cursor_visible() && screen.cursor_on_screen() &&
                 window_.shows(screen.cursor_row(), screen.cursor_col());
  if (!visible) return hide_cursor(out);
  move_to(out, at(screen.cursor_row(), screen.cursor_col()));
  if (cursor_shown_ == true) return;
  out += control::kShowCursor;
  cursor_shown_ = true;
}

}  // namespace console

#include "console/renderer.h"

#include <algorithm>

#include "console/control_sequences.h"
#include "console/cp437.h"
#include "console/terminal_setup.h"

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
  // A resize may move the cursor (reflow) and resets the scroll region on
  // some terminals.
  cursor_.reset();
  region_bottom_ = 0;
}

void Renderer::forget() {
  shown_.fill(Shown{});
  resend_.reset();
  cursor_.reset();
  cursor_shown_.reset();
  pen_.reset();
  region_bottom_ = 0;
}

void Renderer::redraw_known() {
  for (size_t i = 0; i < kCells; ++i)
    if (shown_[i].known) resend_.set(i);
}

std::string Renderer::repaint() {
  std::string out(control::kSgrReset);
  pen_.reset();
  cursor_shown_.reset();
  for (int row = 1; row <= shown_rows(); ++row) {
    move_to(out, Position{row, 1});
    erase_in_row(out, shown_cols());
  }
  for (size_t i = 0; i < kCells; ++i) {
    if (shown_[i].known) resend_.set(i);
    shown_[i] = Shown{};
  }
  return out;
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
  Frame frame{screen, screen.touched() | resend_, screen.pending_scrolls() > 0};
  paint_cells(out, frame);
  out.append(static_cast<size_t>(screen.pending_bells()), control::kBel);
  place_cursor(out, screen);
  screen.take_changes();
  return out;
}

// The cursor goes back after the undo that homes it (the region's reset).
std::string Renderer::restore(const Screen& screen) {
  const Position at{std::clamp(screen.cursor_row(), 1, std::max(1, shown_rows())),
                    std::clamp(screen.cursor_col(), 1, std::max(1, shown_cols()))};
  std::string back;
  control::append_cursor_position(back, at.row, at.col);
  pen_.reset();
  region_bottom_ = 0;
  cursor_ = at;
  cursor_shown_ = true;
  return display_undo({}, back);
}

int Renderer::shown_rows() const {
  return std::clamp(rows_, 0, kRows);
}

int Renderer::shown_cols() const {
  return std::clamp(cols_, 0, kCols);
}

// The model's scrolls, done by the terminal within rows 1 to 25 so that
// what the shell left above moves up with the rest. A scroll of the whole
// region or more leaves only new rows, so no more are sent.
void Renderer::replay_scrolls(std::string& out, const Screen& screen) {
  int scrolls = std::min(screen.pending_scrolls(), kRows);
  resend_ >>= static_cast<size_t>(scrolls * kCols);  // moves along with the model's cells
  int bottom = shown_rows();
  int count = std::min(scrolls, bottom);
  if (count == 0 || shown_cols() == 0) return;
  hide_cursor(out);
  if (region_bottom_ != bottom) {
    control::append_scroll_region(out, bottom);
    region_bottom_ = bottom;
    cursor_ = Position{1, 1};  // setting the region homes the cursor
  }
  move_to(out, Position{bottom, 1});
  for (int k = count - 1; k >= 0; --k) {
    // The new row shows blank in its pen's background (back-colour erase):
    // the pen of the row as the model has it now saves repainting it. A
    // monochrome pen would not reverse erased cells, so there it is plain.
    uint8_t attr = screen.cell(bottom - k, 1).attr & kNoBlink;
    if (mode_ == ColourMode::kMonochrome) attr = kAttrDefault;
    set_pen(out, attr);
    out += control::kLf;
    scroll_record(bottom, attr);
  }
  // Without back-colour erase the new rows show the terminal's own default
  // colours, which no colour attribute names: they are sent again whatever
  // they hold. (A monochrome pen is the default one for blanks.)
  if (erase_in_pen_ || mode_ == ColourMode::kMonochrome) return;
  for (int row = bottom - count + 1; row <= bottom; ++row)
    for (int col = 1; col <= std::min(cols_, kCols); ++col) resend_.set(index_of(row, col));
}

void Renderer::scroll_record(int bottom, uint8_t attr) {
  auto first = shown_.begin();
  std::copy(first + kCols, first + index_of(bottom + 1, 1), first);
  for (int col = 1; col <= kCols; ++col)
    shown_[index_of(bottom, col)] = Shown{Cell{kBlank, attr}, col <= cols_};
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
        if (cursor_ == Position{row, col} && bridges_gap(frame, row, col))
          paint(out, row, col, frame.screen.cell_at(index));
        continue;
      }
      // A cell that does not fit waits until the terminal is large enough.
      if (row > shown_rows() || col > shown_cols()) {
        resend_.set(index);
        continue;
      }
      paint(out, row, col, frame.screen.cell_at(index));
      resend_.reset(index);
    }
  }
}

// A cell the terminal already shows, where the cursor stands in front of
// it, is written again in the pen's colour when a cell owed follows within
// a few columns: cheaper than a move past it.
bool Renderer::bridges_gap(const Frame& frame, int row, int col) const {
  constexpr int kBridgeCells = 4;  // a move costs at least 4 bytes
  if (!pen_ || col > shown_cols() || row > shown_rows()) return false;
  const size_t index = index_of(row, col);
  if (!shown_[index].known || !same_look(mode_, *pen_, frame.screen.cell_at(index).attr))
    return false;
  return any_owed(frame, row, col + 1, std::min(col + kBridgeCells, shown_cols()));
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
  if (!erase_in_pen_ || shown_rows() == 0 || shown_cols() == 0) return;
  if (frame.screen.touched().count() + resend_.count() >= static_cast<size_t>(kCols) &&
      erase_screen(out, frame))
    return;
  for (int row = 1; row <= shown_rows(); ++row)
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
  for (int row = 1; row <= shown_rows(); ++row) record_erased(row, 1, shown_cols(), blank->attr);
  // What differs from the erased blank is painted after it.
  for (int row = 1; row <= shown_rows(); ++row)
    for (int col = 1; col <= shown_cols(); ++col)
      if (out_of_date(index_of(row, col), frame.screen)) resend_.set(index_of(row, col));
  return true;
}

// Whether erasing the screen to the blank saves more than it costs: the
// blanks owed against the cells shown right now that it would wipe and so
// owe again. Never over a cell that shows what the shell left.
bool Renderer::erase_pays(const Frame& frame, Cell blank) const {
  int blanks_owed = 0, wiped = 0;
  for (int row = 1; row <= shown_rows(); ++row) {
    if (!erasable(frame.screen, row, 1)) return false;
    for (int col = 1; col <= shown_cols(); ++col) {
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
  const int first = blank_tail_start(frame.screen, row);
  const int last = shown_cols();
  if (first > last || !erasable(frame.screen, row, first) ||
      owed_cells(frame, row, first) < kEraseWorthCells)
    return;
  const uint8_t attr = frame.screen.cell(row, first).attr;
  hide_to_move(out, Position{row, first});
  move_to(out, Position{row, first});
  set_pen(out, attr & kNoBlink);
  erase_in_row(out, last - first + 1);
  record_erased(row, first, last, attr);
}

// Whether every cell of the row from first_col on may be erased: known to
// the record, or written by the model since the shell left it.
bool Renderer::erasable(const Screen& screen, int row, int first_col) const {
  for (int col = first_col; col <= shown_cols(); ++col) {
    const size_t index = index_of(row, col);
    if (!shown_[index].known && !screen.touched()[index]) return false;
  }
  return true;
}

// How many cells of the row from first_col to the last shown column the
// terminal lacks.
int Renderer::owed_cells(const Frame& frame, int row, int first_col) const {
  int count = 0;
  for (int col = first_col; col <= shown_cols(); ++col)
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
  hide_to_move(out, Position{row, col});
  move_to(out, Position{row, col});
  set_pen(out, cell.attr);
  out += cp437::glyph_utf8(cell.ch);
  shown_[index_of(row, col)] = Shown{cell, true};
  // After the last column the terminal defers its wrap, and where its
  // cursor then stands differs between terminals: the next cell moves it.
  if (col >= cols_)
    cursor_.reset();
  else
    cursor_ = Position{row, col + 1};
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
                 screen.cursor_row() <= shown_rows() && screen.cursor_col() <= shown_cols();
  if (!visible) return hide_cursor(out);
  move_to(out, Position{screen.cursor_row(), screen.cursor_col()});
  if (cursor_shown_ == true) return;
  out += control::kShowCursor;
  cursor_shown_ = true;
}

}  // namespace console

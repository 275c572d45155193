#include "console/screen/screen.h"

namespace console {

namespace {
constexpr uint8_t kBel = 7, kBs = 8, kTab = 9, kLf = 10, kCr = 13;
constexpr int kTabStop = 8;
int index_of(int row, int col) {
  return (row - 1) * kCols + (col - 1);
}
}  // namespace

void Screen::store(int index, Cell cell) {
  if (index < 0 || index >= kCells) return;  // never outside the buffer
  cells_[static_cast<size_t>(index)] = cell;
  touched_.set(static_cast<size_t>(index));
}

void Screen::write_at(std::string_view text, int row, int col, uint8_t attr) {
  int index = index_of(row, col);
  for (unsigned char byte : text) {
    if (byte == kBlank && index >= 0 && index < kCells) blanked_.set(static_cast<size_t>(index));
    store(index++, Cell{byte, attr});
  }
}

void Screen::clear() {
  cells_.fill(Cell{});
  touched_.set();
  blanked_.set();
  row_ = col_ = 1;
}

Cell Screen::cell(int row, int col) const {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return Cell{};
  return cells_[static_cast<size_t>(index_of(row, col))];
}

// A cursor that locate put off the screen is brought back onto it before
// the teletype writes, so that stream output always lands on a cell.
void Screen::clamp_cursor() {
  if (row_ < 1) row_ = 1;
  if (row_ > kRows) row_ = kRows;
  if (col_ < 1) col_ = 1;
  if (col_ > kCols) col_ = kCols;
}

void Screen::scroll_up(uint8_t new_row_attr) {
  for (int i = 0; i < kCells - kCols; ++i)
    cells_[static_cast<size_t>(i)] = cells_[static_cast<size_t>(i + kCols)];
  for (int i = kCells - kCols; i < kCells; ++i)
    cells_[static_cast<size_t>(i)] = Cell{kBlank, new_row_attr};
  touched_ >>= kCols;
  blanked_ >>= kCols;  // the new row is blank as well
  for (int i = kCells - kCols; i < kCells; ++i) {
    touched_.set(static_cast<size_t>(i));
    blanked_.set(static_cast<size_t>(i));
  }
  ++scrolls_;
}

// Down one row; from row 25 the screen scrolls, and the new bottom row
// takes the attribute of the cell the cursor stood on.
void Screen::line_feed() {
  if (row_ < kRows) {
    ++row_;
    return;
  }
  scroll_up(cell(row_, col_).attr);
}

// The character keeps the attribute already in its cell. The wrap is
// immediate: writing column 80 moves the cursor to column 1 of the next row.
void Screen::put_printable(uint8_t byte) {
  int index = index_of(row_, col_);
  store(index, Cell{byte, cells_[static_cast<size_t>(index)].attr});
  if (col_ < kCols) {
    ++col_;
    return;
  }
  col_ = 1;
  line_feed();
}

void Screen::teletype(uint8_t byte) {
  clamp_cursor();
  switch (byte) {
    case kCr:
      col_ = 1;
      break;
    case kLf:
      line_feed();
      break;
    case kBs:
      if (col_ > 1) --col_;
      break;
    case kBel:
      ++bells_;
      break;
    case kTab:
      // Blanks up to the next multiple of eight columns.
      do put_printable(kBlank);
      while ((col_ - 1) % kTabStop != 0);
      break;
    default:
      put_printable(byte);
  }
}

void Screen::teletype(std::string_view bytes) {
  for (unsigned char byte : bytes) teletype(byte);
}

}  // namespace console

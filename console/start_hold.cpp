#include "console/start_hold.h"

#include <algorithm>

namespace console {

void StartHold::restart() {
  operations_.clear();
  bytes_ = 0;
  showing_from_ = 0;
  cursor_from_start_ = true;
  blanked_.reset();
}

// Cells in the linear order from (row, col), as Screen stores them.
void StartHold::write_at(std::string_view text, int row, int col, uint8_t attr) {
  int index = (row - 1) * kCols + (col - 1);
  for (unsigned char byte : text) {
    if (byte == kBlank && index >= 0 && index < kCells) blanked_.set(static_cast<size_t>(index));
    ++index;
  }
  bytes_ += text.size();
  operations_.push_back({Kind::kWrite, std::string(text), row, col, attr});
}

void StartHold::locate(int row, int col) {
  cursor_from_start_ = false;
  operations_.push_back({Kind::kLocate, {}, row, col, 0});
}

void StartHold::clear() {
  cursor_from_start_ = false;
  blanked_.set();
  operations_.push_back({Kind::kClear, {}});
}

// Output from a cursor that was placed by position since the start lands
// where the model alone says; from the start cursor, it is the start's.
void StartHold::teletype(std::string_view bytes) {
  if (cursor_from_start_) {
    blanked_.reset();
    showing_from_ = operations_.size() + 1;
  }
  bytes_ += bytes.size();
  operations_.push_back({Kind::kTeletype, std::string(bytes), 0, 0, 0});
}

// A glyph lands where a printable byte of the teletype would.
void StartHold::put_glyph(uint8_t byte) {
  if (cursor_from_start_) {
    blanked_.reset();
    showing_from_ = operations_.size() + 1;
  }
  bytes_ += 1;
  operations_.push_back({Kind::kGlyph, std::string(1, static_cast<char>(byte)), 0, 0, 0});
}

void StartHold::replay_all(Screen& screen) {
  replay(screen, 0);
}

void StartHold::replay_what_shows(Screen& screen) {
  for (size_t i = 0; i < showing_from_; ++i) {
    const Operation& op = operations_[i];
    if (op.kind != Kind::kTeletype) continue;
    const auto bells = std::count(op.text.begin(), op.text.end(), '\a');
    screen.teletype(std::string(static_cast<size_t>(bells), '\a'));  // a bell moves nothing
  }
  replay(screen, showing_from_);
}

void StartHold::replay(Screen& screen, size_t from) {
  for (size_t i = from; i < operations_.size(); ++i) {
    const Operation& op = operations_[i];
    switch (op.kind) {
      case Kind::kWrite:
        screen.write_at(op.text, op.row, op.col, op.attr);
        break;
      case Kind::kLocate:
        screen.locate(op.row, op.col);
        break;
      case Kind::kClear:
        screen.clear();
        break;
      case Kind::kTeletype:
        screen.teletype(op.text);
        break;
      case Kind::kGlyph:
        screen.put_glyph(static_cast<uint8_t>(op.text[0]));
        break;
    }
  }
  restart();
}

}  // namespace console

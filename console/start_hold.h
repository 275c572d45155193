#pragma once
// What the program does to the model before the terminal has said where its
// cursor stood when it was taken (or taken again after a child). Pure.
//
// The answer takes a round trip, which over a remote link is the whole cost
// of a first frame; and only what is placed from that cursor depends on it
// (a text line, stream output). So the operations are held, in order, until
// a frame or a read of the model needs them. Then either what they placed
// from the start cursor no longer shows (since its last piece, every cell
// was written blank and the cursor placed by position: a screen clear and a
// menu, say), and only what came after it is done; or the console waits for
// the answer, sets the cursor from it and does them all.

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen/screen.h"

namespace console {

class StartHold {
 public:
  // Past this many bytes held the answer is waited for rather than more
  // held: a program that writes and never waits is not held for ever.
  static constexpr size_t kMostBytesHeld = 64 * 1024;

  // Nothing held: the start cursor is asked for again.
  void restart();
  bool empty() const { return operations_.empty(); }
  size_t bytes_held() const { return bytes_; }

  // The model's operations, as Screen has them.
  void write_at(std::string_view text, int row, int col, uint8_t attr);
  void locate(int row, int col);
  void clear();
  void teletype(std::string_view bytes);
  void put_glyph(uint8_t byte);

  // Whether nothing placed from the start cursor shows any more.
  bool moot() const { return !cursor_from_start_ && blanked_.all(); }
  // Every operation done on screen, whose cursor has been set to the start
  // cursor; nothing is held any more.
  void replay_all(Screen& screen);
  // Once moot: the operations after the last one that placed anything from
  // the start cursor done on screen, the bells of those before it rung.
  void replay_what_shows(Screen& screen);

 private:
  enum class Kind : uint8_t { kWrite, kLocate, kClear, kTeletype, kGlyph };
  struct Operation {
    Kind kind;
    std::string text;      // kWrite, kTeletype; kGlyph's one byte
    int row = 0, col = 0;  // kWrite, kLocate
    uint8_t attr = 0;      // kWrite
  };
  void replay(Screen& screen, size_t from);

  std::vector<Operation> operations_;
  size_t bytes_ = 0;
  // The operations from this one on are all that shows once moot().
  size_t showing_from_ = 0;
  bool cursor_from_start_ = true;  // the cursor has not been placed by position since the start
  std::bitset<kCells> blanked_;    // cells written blank since the last placement from the start
};

}  // namespace console

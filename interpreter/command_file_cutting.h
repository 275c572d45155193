#pragma once
// The loader's cut of a command file's bytes into the entries of the line
// table: up to 128 bytes at a time, cut at a CR or a ^Z; in a file with no
// CR at all, as Linux writes text files, at an LF or a ^Z.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "interpreter/line_table.h"

namespace quoral {

// How a table entry ended, as the loader cut it.
enum class EntryEnd : uint8_t {
  kLineEnd,  // at a CR with an LF after it, an LF in a file without CRs, a ^Z, the file's end
  kCrAlone,  // at a CR with another byte after it, which the cut skips: it is lost
  kNoCr,     // 128 bytes without a line end: the line goes on in the next entry
};

// Where the entries of the line table came from, for those who report on a
// command file by its lines. Entry 0 of each is a placeholder.
struct EntryOrigins {
  // The file line, counted by LF from 1, that entry n begins on.
  std::vector<int32_t> file_lines{0};
  std::vector<EntryEnd> ends{EntryEnd::kLineEnd};  // how entry n ended
};

// A file's bytes cut into the entries of a line table.
struct CutFile {
  LineTable table;
  EntryOrigins origins;
  size_t used = 0;  // bytes that the cuts passed: may be one more than there were
};

// The cutting of the loader, over the bytes of the file from where it
// starts reading: those that `bytes` holds, a table of no entries as
// start_buffer leaves it, which becomes the cut's table. The origins are
// recorded only when asked for, as they cost a look at every byte.
CutFile cut_into_entries(LineTable bytes, bool with_origins);
// The same over a copy of these bytes, the origins recorded.
CutFile cut_into_entries(std::string_view bytes);

// Where the loader's cut stands: the next entry begins at `at`, and the
// next block of bytes that it looks at at `block`.
struct CutPosition {
  size_t at = 0;
  size_t block = 0;
};

// Whether any of the bytes looked at was a CR, and whether any lay outside
// ASCII: whether a cut made at the line end chosen holds for them.
struct ChunkSurvey {
  bool cr = false;
  bool high = false;
};

// The loader's cut made while a file is read, a chunk at a time, so that
// each chunk is cut while its bytes are still in the cache rather than
// fetched from memory again once the file is whole. It holds for a file of
// ASCII alone whose first chunk shows its line end: one with a CR, or one
// with none in a file that has none. Any other file is converted or cut at
// another byte, so it is cut again once it is whole, as cut_into_entries.
class CutWhileReading {
 public:
  // table: its buffer started for the file's bytes, no entries yet.
  explicit CutWhileReading(LineTable& table);
  // count more bytes were read into the table's buffer.
  void add(size_t count);
  // The whole file read and the cut holding so far: the last lines cut.
  // The bytes that the cuts passed, as CutFile::used.
  size_t finish();
  // Whether the cut is the file's: asked after finish().
  bool holds() const { return holds_; }

 private:
  bool holds(ChunkSurvey seen);

  LineTable& table_;
  char line_end_ = 0;  // none before the first chunk
  bool holds_ = true;
  CutPosition position_;
};

}  // namespace quoral

#pragma once
// The command file in memory, as the loader cut it, and the fetch that reads
// it a line at a time. The entries are pieces of one buffer, the file's own
// bytes, so that a table costs the file and 8 bytes a line.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "interpreter/loading/byte_buffer.h"
#include "interpreter/loading/large_memory.h"

namespace quoral {

// Entry 0 is never loaded and stays empty; line n of the file is entry n.
// The table holds every line of the file, so its count and the pointers
// into it are wider than the other integers.
class LineTable {
 public:
  // Entry 0 alone, empty: it is never loaded.
  LineTable() : LineTable({""}) {}
  // These entries from entry 0 on.
  LineTable(std::initializer_list<std::string_view> entries);
  // A file's bytes and no entries yet, not even entry 0: the cut adds them
  // as pieces of the bytes.
  explicit LineTable(ByteBuffer bytes) : bytes_(std::move(bytes)) {}
  LineTable(LineTable&& other) noexcept { *this = std::move(other); }
  LineTable& operator=(LineTable&& other) noexcept {
    bytes_ = std::move(other.bytes_);
    blocks_ = std::move(other.blocks_);
    count_ = std::exchange(other.count_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    return *this;
  }

  std::string_view operator[](size_t n) const {
    const Piece piece = blocks_[n / kBlockPieces][n % kBlockPieces];
    return {bytes_.data() + piece.offset, piece.length};
  }
  size_t size() const { return count_; }
  int32_t line_count() const { return static_cast<int32_t>(count_) - 1; }
  // The entry at index, empty past the last loaded line.
  std::string_view entry(int32_t index) const {
    return index >= 0 && index <= line_count() ? (*this)[static_cast<size_t>(index)]
                                               : std::string_view();
  }

  // Room for about this many entries before the first block must grow: the
  // loader's guess from the file's size, so that the first entries of a
  // large file are not copied as the block grows. Only before the first
  // entry.
  void expect(size_t entries);
  // A copy of text as the next entry.
  void push_back(std::string_view text);
  // The next entry: length bytes from offset in the bytes.
  void add_piece(size_t offset, size_t length) {
    if (offset > kMostOffset || length > kMostLength) [[unlikely]]
      throw std::length_error("a line table entry out of range");
    if (count_ == capacity_) make_room();
    blocks_.back()[count_++ % kBlockPieces] = Piece{offset, length};
  }
  std::string_view bytes() const { return bytes_.view(); }
  // One of the bytes rewritten in place, the entries as they are.
  void rewrite_byte(size_t at, char byte) { bytes_.data()[at] = byte; }

 private:
  // An entry is one word: where its bytes begin and how many there are.
  // The loader's entries hold at most 128 bytes each.
  struct Piece {
    uint64_t offset : 40;
    uint64_t length : 24;
  };
  static constexpr uint64_t kMostOffset = (uint64_t{1} << 40) - 1;
  static constexpr uint64_t kMostLength = (uint64_t{1} << 24) - 1;
  // The entries are kept in blocks of a huge page's size, added as the
  // table grows: the entries of a large file are written once, never
  // copied to a larger array, and no count of its lines is needed first.
  // The first block starts small and grows to that size, as most tables
  // hold a few hundred lines.
  static constexpr size_t kBlockPieces = (size_t{2} << 20) / sizeof(Piece);
  struct FreeBlock {
    void operator()(Piece* block) const { free_large(block); }
  };
  using Block = std::unique_ptr<Piece[], FreeBlock>;

  void make_room();

  ByteBuffer bytes_;
  std::vector<Block> blocks_;
  size_t count_ = 0;     // entries
  size_t capacity_ = 0;  // entries that the blocks hold
};

// The line at pointer, joined with the next entry when it ends in "&";
// moves pointer past the entries it took. None past the last line, where
// the pointer stays.
std::optional<std::string> fetch(const LineTable& table, int32_t& pointer);

}  // namespace quoral

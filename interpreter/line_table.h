#pragma once
// The line table: the command file's lines in memory, entry n for line n.
// The entries are pieces of one buffer, so that a table costs the file's
// bytes and a word per line; loading keeps the file's bytes as the buffer
// and cuts the entries out of it where they stand.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

namespace quoral {

class LineTable {
 public:
  // Entry 0 alone, empty: it is never loaded.
  LineTable() : LineTable({""}) {}
  // These entries from entry 0 on.
  LineTable(std::initializer_list<std::string_view> entries);

  std::string_view operator[](size_t n) const;
  size_t size() const { return entries_.size(); }

  // A copy of text as the next entry.
  void push_back(std::string_view text);

  // For the loader: the buffer becomes these bytes, the entries before go,
  // and room is kept for as many entries as are to be cut out of them.
  void take_bytes(std::unique_ptr<char[]> bytes, size_t size, size_t entries);
  std::string_view bytes() const { return {buffer_.get(), used_}; }
  // The next entry: length bytes from offset in the buffer.
  void add_piece(size_t offset, size_t length);

 private:
  // Offset and length of an entry in one word: the length in the low bits.
  static constexpr int kLengthBits = 24;

  void make_room(size_t bytes);

  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;                // bytes of the buffer in use
  size_t capacity_ = 0;            // bytes the buffer holds
  std::vector<uint64_t> entries_;  // offset << kLengthBits | length
};

}  // namespace quoral

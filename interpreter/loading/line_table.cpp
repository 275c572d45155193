#include "interpreter/loading/line_table.h"

#include <algorithm>
#include <cstring>

namespace quoral {

LineTable::LineTable(std::initializer_list<std::string_view> entries) {
  for (std::string_view entry : entries) push_back(entry);
}

void LineTable::expect(size_t entries) {
  if (capacity_ != 0) return;
  capacity_ = std::clamp<size_t>(entries, 64, kBlockPieces);
  blocks_.emplace_back(reinterpret_cast<Piece*>(allocate_large(capacity_ * sizeof(Piece))));
}

void LineTable::make_room() {
  if (blocks_.size() > 1 || capacity_ == kBlockPieces) {
    blocks_.emplace_back(reinterpret_cast<Piece*>(allocate_large(kBlockPieces * sizeof(Piece))));
    capacity_ += kBlockPieces;
    return;
  }
  // Eight times larger at each step: few steps, and few smaller blocks
  // left behind in the C library's heap.
  const size_t capacity = capacity_ == 0 ? 64 : std::min(capacity_ * 8, kBlockPieces);
  Block first(reinterpret_cast<Piece*>(allocate_large(capacity * sizeof(Piece))));
  if (count_ != 0) std::memcpy(first.get(), blocks_[0].get(), count_ * sizeof(Piece));
  if (blocks_.empty()) blocks_.emplace_back();
  blocks_[0] = std::move(first);
  capacity_ = capacity;
}

void LineTable::push_back(std::string_view text) {
  const size_t offset = bytes_.size();
  bytes_.append(text);
  add_piece(offset, text.size());
}

std::optional<std::string> fetch(const LineTable& table, int32_t& pointer) {
  if (table.line_count() < pointer) return std::nullopt;
  std::string line(table.entry(pointer++));
  if (!line.empty() && line.back() == '&') {
    // Exactly one line is joined: its own "&", if any, stays.
    line.pop_back();
    line += table.entry(pointer++);
  }
  return line;
}

}  // namespace quoral

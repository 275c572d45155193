#include "interpreter/line_table.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace quoral {

namespace {
constexpr size_t kLeastCapacity = 256;
}

LineTable::LineTable(std::initializer_list<std::string_view> entries) {
  for (std::string_view entry : entries) push_back(entry);
}

std::string_view LineTable::operator[](size_t n) const {
  const uint64_t entry = entries_[n];
  const size_t length = entry & ((uint64_t{1} << kLengthBits) - 1);
  return {buffer_.get() + (entry >> kLengthBits), length};
}

void LineTable::push_back(std::string_view text) {
  make_room(text.size());
  if (!text.empty()) std::memcpy(buffer_.get() + used_, text.data(), text.size());
  used_ += text.size();
  add_piece(used_ - text.size(), text.size());
}

void LineTable::take_bytes(std::unique_ptr<char[]> bytes, size_t size, size_t entries) {
  entries_.clear();
  entries_.reserve(entries);
  buffer_ = std::move(bytes);
  used_ = capacity_ = size;
}

void LineTable::add_piece(size_t offset, size_t length) {
  if (length >> kLengthBits != 0 || offset >> (64 - kLengthBits) != 0)
    throw std::length_error("line table entry too long");
  entries_.push_back(uint64_t{offset} << kLengthBits | length);
}

// Grown by half again: a table is mostly built once, by the loader, which
// gives the buffer its exact size.
void LineTable::make_room(size_t bytes) {
  if (capacity_ - used_ >= bytes) return;
  const size_t capacity = std::max({used_ + bytes, capacity_ + capacity_ / 2, kLeastCapacity});
  auto grown = std::make_unique_for_overwrite<char[]>(capacity);
  if (used_ != 0) std::memcpy(grown.get(), buffer_.get(), used_);
  buffer_ = std::move(grown);
  capacity_ = capacity;
}

}  // namespace quoral

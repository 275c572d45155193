#include "interpreter/line_table.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

namespace quoral {

namespace {

constexpr size_t kLeastCapacity = 256;
// A buffer this large is a mapping of its own, in huge pages where the
// system has them for the asking: the file's bytes are read into memory
// that no page has touched yet, and a page fault for every 4 KiB of a large
// file costs more than reading it.
constexpr size_t kHugePage = size_t{2} << 20;

char* allocate(size_t size, bool& mapped) {
  mapped = size >= kHugePage;
  if (!mapped) return new char[size];
  void* at = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) throw std::bad_alloc();
  madvise(at, size, MADV_HUGEPAGE);
  return static_cast<char*>(at);
}

void deallocate(char* buffer, size_t size, bool mapped) {
  if (mapped)
    munmap(buffer, size);
  else
    delete[] buffer;
}

}  // namespace

LineTable::LineTable(std::initializer_list<std::string_view> entries) {
  for (std::string_view entry : entries) push_back(entry);
}

LineTable::~LineTable() {
  release();
}

LineTable::LineTable(LineTable&& other) noexcept
    : buffer_(std::exchange(other.buffer_, nullptr)),
      used_(std::exchange(other.used_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      mapped_(other.mapped_),
      count_(std::exchange(other.count_, 0)),
      blocks_(std::move(other.blocks_)) {}

LineTable& LineTable::operator=(LineTable&& other) noexcept {
  if (this == &other) return *this;
  release();
  buffer_ = std::exchange(other.buffer_, nullptr);
  used_ = std::exchange(other.used_, 0);
  capacity_ = std::exchange(other.capacity_, 0);
  mapped_ = other.mapped_;
  count_ = std::exchange(other.count_, 0);
  blocks_ = std::move(other.blocks_);
  return *this;
}

void LineTable::release() {
  if (buffer_ != nullptr) deallocate(buffer_, capacity_, mapped_);
  buffer_ = nullptr;
  used_ = capacity_ = count_ = 0;
  blocks_.clear();
}

void LineTable::push_back(std::string_view text) {
  make_room(text.size());
  if (!text.empty()) std::memcpy(buffer_ + used_, text.data(), text.size());
  used_ += text.size();
  add_piece(used_ - text.size(), text.size());
}

void LineTable::start_buffer(size_t size) {
  release();  // entry 0 too: the cut adds it
  bool mapped = false;
  buffer_ = allocate(std::max<size_t>(size, 1), mapped);
  capacity_ = size;
  mapped_ = mapped;
}

void LineTable::add_piece(size_t offset, size_t length) {
  if (length > kLengthMask || offset >> (64 - kLengthBits) != 0)
    throw std::length_error("line table entry too long");
  if ((count_ & kBlockMask) == 0)
    blocks_.push_back(std::make_unique_for_overwrite<uint64_t[]>(kBlockMask + 1));
  blocks_.back()[count_ & kBlockMask] = uint64_t{offset} << kLengthBits | length;
  ++count_;
}

// Grown by half again: a table is mostly built once, by the loader, which
// gives the buffer its exact size.
void LineTable::make_room(size_t bytes) {
  if (capacity_ - used_ >= bytes) return;
  const size_t capacity = std::max({used_ + bytes, capacity_ + capacity_ / 2, kLeastCapacity});
  bool mapped = false;
  char* grown = allocate(capacity, mapped);
  if (used_ != 0) std::memcpy(grown, buffer_, used_);
  if (buffer_ != nullptr) deallocate(buffer_, capacity_, mapped_);
  buffer_ = grown;
  capacity_ = capacity;
  mapped_ = mapped;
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

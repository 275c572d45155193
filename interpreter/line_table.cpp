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
constexpr size_t kLeastEntries = 64;
// Storage this large is a mapping of its own, in huge pages where the
// system has them for the asking: the file's bytes and the entry words are
// written into memory that no page has touched yet, and a page fault for
// every 4 KiB of a large file costs more than reading it. Such a mapping is
// a whole number of huge pages long, so that the kernel places it on one.
constexpr size_t kHugePage = size_t{2} << 20;

bool is_mapped(size_t size) {
  return size >= kHugePage;
}

size_t mapping_length(size_t size) {
  return (size + kHugePage - 1) / kHugePage * kHugePage;
}

char* allocate(size_t size) {
  if (!is_mapped(size)) return new char[std::max<size_t>(size, 1)];
  void* at = mmap(nullptr, mapping_length(size), PROT_READ | PROT_WRITE,
                  MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) throw std::bad_alloc();
  madvise(at, mapping_length(size), MADV_HUGEPAGE);
  return static_cast<char*>(at);
}

void deallocate(char* storage, size_t size) {
  if (storage == nullptr) return;
  if (is_mapped(size))
    munmap(storage, mapping_length(size));
  else
    delete[] storage;
}

// Storage of `size` bytes, the first `used` of them as `old` held them.
// From one mapping to another the pages move rather than being copied, so
// that a large table never stands twice in memory.
char* regrow(char* old, size_t old_size, size_t used, size_t size) {
  char* grown = allocate(size);
  if (is_mapped(old_size) && is_mapped(size) &&
      mremap(old, mapping_length(old_size), mapping_length(old_size), MREMAP_MAYMOVE | MREMAP_FIXED,
             grown) != MAP_FAILED)
    return grown;  // the old mapping is gone with the move
  if (used != 0) std::memcpy(grown, old, used);
  deallocate(old, old_size);
  return grown;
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
      count_(std::exchange(other.count_, 0)),
      entries_(std::exchange(other.entries_, nullptr)),
      entry_capacity_(std::exchange(other.entry_capacity_, 0)),
      groups_(std::move(other.groups_)),
      wide_(std::move(other.wide_)) {}

LineTable& LineTable::operator=(LineTable&& other) noexcept {
  if (this == &other) return *this;
  release();
  buffer_ = std::exchange(other.buffer_, nullptr);
  used_ = std::exchange(other.used_, 0);
  capacity_ = std::exchange(other.capacity_, 0);
  count_ = std::exchange(other.count_, 0);
  entries_ = std::exchange(other.entries_, nullptr);
  entry_capacity_ = std::exchange(other.entry_capacity_, 0);
  groups_ = std::move(other.groups_);
  wide_ = std::move(other.wide_);
  return *this;
}

void LineTable::release() {
  deallocate(buffer_, capacity_);
  deallocate(reinterpret_cast<char*>(entries_), entry_capacity_ * sizeof(uint32_t));
  buffer_ = nullptr;
  entries_ = nullptr;
  used_ = capacity_ = count_ = entry_capacity_ = 0;
  groups_.clear();
  wide_.clear();
}

void LineTable::drop_entries() {
  count_ = 0;
  groups_.clear();
  wide_.clear();
}

void LineTable::push_back(std::string_view text) {
  make_room(text.size());
  if (!text.empty()) std::memcpy(buffer_ + used_, text.data(), text.size());
  used_ += text.size();
  add_piece(used_ - text.size(), text.size());
}

void LineTable::start_buffer(size_t size) {
  release();  // entry 0 too: the cut adds it
  buffer_ = allocate(size);
  capacity_ = size;
}

// What can fail comes first, so that a failed add leaves the table as it was.
void LineTable::add_wide(size_t offset, size_t length, bool starts_group) {
  if (wide_.size() > kFromGroupMost) throw std::length_error("too many long line table entries");
  wide_.push_back({offset, length});
  if (starts_group) groups_.push_back(offset);
  entries_[count_++] = static_cast<uint32_t>((wide_.size() - 1) << kLengthBits | kWide);
}

// Doubled: a mapping grows by moving its pages, so the doubling costs no
// copy, and a file's table reaches its size in a few steps.
void LineTable::grow_entries() {
  const size_t capacity = std::max(entry_capacity_ * 2, kLeastEntries);
  char* grown = regrow(reinterpret_cast<char*>(entries_), entry_capacity_ * sizeof(uint32_t),
                       count_ * sizeof(uint32_t), capacity * sizeof(uint32_t));
  entries_ = reinterpret_cast<uint32_t*>(grown);
  entry_capacity_ = capacity;
}

// Grown by half again: a table is mostly built once, by the loader, which
// gives the buffer its exact size.
void LineTable::make_room(size_t bytes) {
  if (capacity_ - used_ >= bytes) return;
  const size_t capacity = std::max({used_ + bytes, capacity_ + capacity_ / 2, kLeastCapacity});
  buffer_ = regrow(buffer_, capacity_, used_, capacity);
  capacity_ = capacity;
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

#include "interpreter/loading/byte_buffer.h"

#include <algorithm>
#include <cstring>

#include "interpreter/loading/large_memory.h"

namespace quoral {

void ByteBuffer::Free::operator()(char* bytes) const {
  free_large(bytes);
}

// Doubled where it grows by small steps, exact where the first step asks
// for the whole (a file whose size is known).
char* ByteBuffer::room_for(size_t more) {
  if (capacity_ - size_ < more) {
    const size_t capacity = std::max(size_ + more, capacity_ * 2);
    std::unique_ptr<char[], Free> grown(allocate_large(capacity));
    if (size_ != 0) std::memcpy(grown.get(), data_.get(), size_);
    data_ = std::move(grown);
    capacity_ = capacity;
  }
  return data_.get() + size_;
}

void ByteBuffer::append(std::string_view bytes) {
  if (bytes.empty()) return;
  std::memcpy(room_for(bytes.size()), bytes.data(), bytes.size());
  add(bytes.size());
}

}  // namespace quoral

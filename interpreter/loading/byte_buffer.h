#pragma once
// A buffer of bytes that grows as they come. Its room is left as it was
// allocated until written: a large file is read into it without being
// zeroed first (see large_memory.h).

#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>

namespace quoral {

class ByteBuffer {
 public:
  ByteBuffer() = default;
  ByteBuffer(ByteBuffer&& other) noexcept { *this = std::move(other); }
  ByteBuffer& operator=(ByteBuffer&& other) noexcept {
    data_ = std::move(other.data_);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    return *this;
  }

  const char* data() const { return data_.get(); }
  char* data() { return data_.get(); }
  size_t size() const { return size_; }
  std::string_view view() const { return {data_.get(), size_}; }

  // Room for at least `more` bytes after those in use, where the caller
  // writes them and then counts them with add. Throws std::bad_alloc where
  // the memory at hand cannot hold them.
  char* room_for(size_t more);
  void add(size_t count) { size_ += count; }
  // Keeps the first count bytes (after a conversion in place).
  void keep(size_t count) { size_ = count < size_ ? count : size_; }
  void append(std::string_view bytes);

 private:
  struct Free {
    void operator()(char* bytes) const;
  };
  std::unique_ptr<char[], Free> data_;
  size_t size_ = 0;      // bytes in use
  size_t capacity_ = 0;  // bytes allocated
};

}  // namespace quoral

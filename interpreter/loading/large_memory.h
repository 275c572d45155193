#pragma once
// Memory for the loader's two large arrays, the file's bytes and the line
// table's entries. From 1 MB on it comes in huge pages where
// the system gives them for the asking: a large file's arrays are written
// into memory that no page has touched yet, and a fault for every 4 kB of
// them costs more than reading the file.

#include <cstddef>
#include <new>

namespace quoral {

// Room for `size` bytes, left as allocated; throws std::bad_alloc where the
// memory at hand cannot hold it.
char* allocate_large(size_t size);
void free_large(void* room);

// The same as an allocator, for a std::vector.
template <typename T>
struct LargeAllocator {
  using value_type = T;
  LargeAllocator() = default;
  template <typename U>
  LargeAllocator(const LargeAllocator<U>&) {}
  T* allocate(size_t n) {
    if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    return reinterpret_cast<T*>(allocate_large(n * sizeof(T)));
  }
  void deallocate(T* room, size_t) { free_large(room); }
  bool operator==(const LargeAllocator&) const { return true; }
};

}  // namespace quoral

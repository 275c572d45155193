#include "interpreter/loading/large_memory.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace quoral {

namespace {

constexpr size_t kHugePage = size_t{2} << 20;
// From this size on a room is a huge page's worth or more: its one fault
// costs less than the 4 kB pages' many.
constexpr size_t kHugeFrom = size_t{1} << 20;

}  // namespace

// Aligned to huge pages and a whole number of them long, so that the kernel
// can place the room on them.
char* allocate_large(size_t size) {
  const bool huge = size >= kHugeFrom;
  const size_t alignment = huge ? kHugePage : alignof(std::max_align_t);
  const size_t length = (size + alignment - 1) / alignment * alignment;
  void* room = std::aligned_alloc(alignment, length == 0 ? alignment : length);
  if (room == nullptr) throw std::bad_alloc();
  if (huge) madvise(room, length, MADV_HUGEPAGE);
  return static_cast<char*>(room);
}

void free_large(void* room) {
  std::free(room);
}

}  // namespace quoral

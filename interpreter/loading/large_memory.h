#pragma once
// Memory for the loader's two large arrays, the file's bytes and the line
// table's entries. From 1 MB on it comes in huge pages where
// the system gives them for the asking: a large file's arrays are written
// into memory that no page has touched yet, and a fault for every 4 kB of
// them costs more than reading the file.

#include <cstddef>

namespace quoral {

// Room for `size` bytes, left as allocated; throws std::bad_alloc where the
// memory at hand cannot hold it.
char* allocate_large(size_t size);
void free_large(void* room);

}  // namespace quoral

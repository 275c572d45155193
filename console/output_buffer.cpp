#include "console/output_buffer.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace console::output_buffer {

namespace {

constexpr size_t kCapacity = 32 * 1024;

// held_ grows as bytes are appended; done_ counts those already written by
// the flush under way. A handler writes bytes done_ to held_.
char buffer[kCapacity];
volatile size_t held = 0;
volatile size_t done = 0;
int out_fd = -1;

void fence() {
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

// Writes from done up to held, moving done on after each write.
void write_held() {
  while (done < held) {
    const ssize_t n = ::write(out_fd, buffer + done, held - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done = done + static_cast<size_t>(n);
  }
  // Emptied: held first, so that a handler in between sees nothing to write.
  held = 0;
  fence();
  done = 0;
}

}  // namespace

void start(int fd) {
  out_fd = fd;
}

bool started() {
  return out_fd >= 0;
}

void write(std::string_view bytes) {
  if (held + bytes.size() > kCapacity) flush();
  if (bytes.size() > kCapacity) {
    // Larger than the buffer: straight out, after what was held.
    for (size_t at = 0; at < bytes.size();) {
      const ssize_t n = ::write(out_fd, bytes.data() + at, bytes.size() - at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      at += static_cast<size_t>(n);
    }
    return;
  }
  std::memcpy(buffer + held, bytes.data(), bytes.size());
  fence();  // the bytes are in place before a handler can see them held
  held = held + bytes.size();
}

void flush() {
  if (out_fd < 0 || held == 0) return;
  write_held();
}

void flush_now() {
  if (out_fd < 0) return;
  const int saved = errno;
  write_held();
  errno = saved;
}

}  // namespace console::output_buffer

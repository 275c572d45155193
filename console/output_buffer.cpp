#include "console/output_buffer.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include "console/tty_io.h"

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
    const size_t n = tty_io::write_some(out_fd, std::string_view(buffer + done, held - done));
    if (n == 0) break;
    done = done + n;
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
    tty_io::write_all(out_fd, bytes);  // larger than the buffer: straight out, after what was held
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

#include "console/keys/piped_keys.h"

namespace console {

// 2 for a 0 byte with its extended code, 1 for another byte, 0 for none
// (or a 0 byte whose code has yet to come).
size_t PipedKeys::next_key_length() const {
  const size_t left = bytes_.size() - taken_;
  if (left == 0) return 0;
  if (bytes_[taken_] != '\0') return 1;
  return left >= 2 ? 2 : 0;
}

KeyCode PipedKeys::take(size_t length) {
  const auto byte = static_cast<uint8_t>(bytes_[taken_ + length - 1]);
  taken_ += length;
  if (taken_ == bytes_.size()) bytes_.clear(), taken_ = 0;
  return length == 2 ? static_cast<KeyCode>(-byte) : static_cast<KeyCode>(byte);
}

// Two 0 bytes would be the extended code 0, which reads as no key at all:
// they are passed over, so that a key that is ready is never 0.
bool PipedKeys::ready() {
  for (;;) {
    const size_t length = next_key_length();
    if (length == 0) return false;
    if (length == 1 || bytes_[taken_ + 1] != '\0') return true;
    take(length);
  }
}

KeyCode PipedKeys::next() {
  return ready() ? take(next_key_length()) : 0;
}

}  // namespace console

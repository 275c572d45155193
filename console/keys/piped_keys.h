#pragma once
// Keys from a standard input that is not a terminal: each byte is a key,
// and, as on the PC, a 0 byte and the byte after it are one extended key.
// Pure, so that it is tested without a file or a pipe.

#include <string>
#include <string_view>

#include "console/keys/key_codes.h"

namespace console {

class PipedKeys {
 public:
  // Bytes read from standard input.
  void feed(std::string_view bytes) { bytes_ += bytes; }
  // The input has ended: a 0 byte left at its end, whose extended code never
  // came, is dropped.
  void end() { ended_ = true; }

  // The next key, or 0 when none is complete.
  KeyCode next();
  // Whether next() gives a key now.
  bool ready();
  // No key is left and none can come.
  bool exhausted() { return ended_ && !ready(); }

 private:
  size_t next_key_length() const;
  KeyCode take(size_t length);

  std::string bytes_;   // read, not yet taken
  size_t taken_ = 0;    // bytes of bytes_ already given as keys
  bool ended_ = false;  // the end of the input was read
};

}  // namespace console

#pragma once
// Reading a regular file of known size into memory a chunk at a time, so
// that each chunk can be worked on as it comes. A large file's chunks are
// read by a worker of the kernel's own through an io_uring, several ahead
// of the caller: while it copies the next chunks (and the kernel clears the
// fresh pages they land in), the caller works on the one before, on
// another core, and loading costs little more than the copy. Where the
// kernel offers no io_uring (an old kernel, a sandbox that forbids it), the
// process has one core, or the file is small, the caller's own reads fill
// the buffer, one chunk each.

#include <sys/types.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>

#include "interpreter/read_ring.h"

namespace quoral {

class FileReader {
 public:
  // Reads up to size bytes of file, from its position on, into `into`,
  // which holds that many. A read that fails or comes short ends the bytes
  // where it stands.
  FileReader(int file, char* into, size_t size);
  // Waits for any read still under way: its bytes land in `into`.
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  // How many bytes are in once more than `have` are, or the bytes have
  // ended: then `have` itself.
  size_t after(size_t have);

 private:
  static constexpr size_t kAhead = 8;  // chunks under way at once

  struct Read {
    size_t at = 0;      // where in `into` the chunk goes
    size_t length = 0;  // its bytes
    int64_t result = 0;
    bool done = false;
  };

  size_t by_hand(size_t at, size_t length);
  void submit_ahead();
  void settle_probe();
  void take_completions();
  template <typename Done>
  bool look_for(std::chrono::microseconds most, Done done);
  void wait_for_completion();

  int file_;
  char* into_;
  size_t size_;
  off_t start_ = 0;           // the file's position when reading began
  ReadRing ring_;             // not open where the caller's reads fill the buffer
  size_t first_by_hand_ = 0;  // bytes that this process reads before the ring's
  size_t submitted_ = 0;      // bytes whose reads were submitted
  size_t in_ = 0;             // bytes in, from the start, with no gap
  bool ended_ = false;        // a read failed or came short: nothing after it counts
  bool refused_ = false;      // the ring took no more reads: this process reads the rest
  bool probing_ = false;      // the ring's worker is yet to answer its probe
  bool probe_answered_ = false;
  size_t under_way_ = 0;              // reads submitted and not yet complete
  std::array<Read, kAhead> reads_{};  // chunk k's in reads_[k % kAhead]
};

}  // namespace quoral

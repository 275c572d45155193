#pragma once
// An io_uring for reads of a file into this process's memory, made by a
// worker of the kernel's own while the process goes on: the rings that the
// kernel and the process share, and the few operations a reader needs.

#include <cstddef>
#include <cstdint>

namespace quoral {

class ReadRing {
 public:
  // One read that the kernel has finished: the tag it was given and what
  // read(2) would have returned, or minus the error.
  struct Completion {
    uint64_t tag = 0;
    int32_t result = 0;
  };

  ReadRing() = default;
  ~ReadRing() { close(); }
  ReadRing(const ReadRing&) = delete;
  ReadRing& operator=(const ReadRing&) = delete;

  // A ring for `reads` reads under way at once, with one worker for them;
  // false where the kernel gives none (an old kernel, a sandbox, a limit).
  bool open(unsigned reads);
  bool is_open() const { return fd_ >= 0; }
  // Gives the ring back. Reads still under way may yet write where they
  // were told: wait for their completions first.
  void close();

  // Hands the kernel's worker a read of length bytes of file at offset
  // into `into`: false where the kernel refuses it.
  bool submit_read(int file, char* into, size_t length, uint64_t offset, uint64_t tag);
  // The next read finished, if any.
  bool next_completion(Completion& done);
  // Sleeps until a read finishes (or a signal comes).
  void wait();

 private:
  int fd_ = -1;
  void* submissions_ = nullptr;  // the submission queue's ring
  size_t submissions_size_ = 0;
  void* completions_ = nullptr;  // the completion queue's ring
  size_t completions_size_ = 0;
  void* entries_ = nullptr;  // the submission entries
  size_t entries_size_ = 0;
  // Where the words that the kernel and this process pass to each other
  // lie in those mappings.
  unsigned* sq_tail_ = nullptr;
  unsigned sq_mask_ = 0;
  unsigned* sq_array_ = nullptr;
  unsigned* cq_head_ = nullptr;
  unsigned* cq_tail_ = nullptr;
  unsigned cq_mask_ = 0;
  void* cqes_ = nullptr;
};

}  // namespace quoral

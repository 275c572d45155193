/*
 * Runs file reads through a pair of queues in memory shared with the kernel. A read is written
 * into a submission entry and published by moving the tail; its result is later taken from the
 * completion queue by moving the head. The ring must be open before anything is submitted, waited
 * for or collected, and tags match results to reads, which may finish in another order.
 */
#include "interpreter/read_ring.h"

#include <linux/io_uring.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace quoral {

namespace {

// The words that the kernel and this process both write, with the order
// that their sharing needs.
unsigned load_acquire(unsigned* word) {
  // Pairs with the kernel's release of the completion tail, so that the entries before that tail
  // are seen filled in.
  return std::atomic_ref<unsigned>(*word).load(std::memory_order_acquire);
}

// Makes the writes before it visible to the kernel no later than the new value.
void store_release(unsigned* word, unsigned value) {
  std::atomic_ref<unsigned>(*word).store(value, std::memory_order_release);
}

int ring_enter(int ring, unsigned submit, unsigned wait_for, unsigned flags) {
  for (;;) {
    const long result = syscall(__NR_io_uring_enter, ring, submit, wait_for, flags, nullptr, 0);
    // An interrupted call is made again; other failures come back as -1.
    if (result >= 0 || errno != EINTR) return static_cast<int>(result);
  }
}

void* map_ring(int ring, size_t size, off_t part) {
  void* at = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, ring, part);
  return at == MAP_FAILED ? nullptr : at;
}

template <typename T>
T* in_ring(void* ring, uint32_t offset) {
  return reinterpret_cast<T*>(static_cast<char*>(ring) + offset);
}

}  // namespace

bool ReadRing::open(unsigned reads) {
  io_uring_params params{};
  const long fd = syscall(__NR_io_uring_setup, reads, &params);
  if (fd < 0) return false;
  fd_ = static_cast<int>(fd);
  // The index array lies last in this ring, so its offset plus its length is the size to map; the
  // completion entries give the other size likewise.
  submissions_size_ = params.sq_off.array + params.sq_entries * sizeof(unsigned);
  completions_size_ = params.cq_off.cqes + params.cq_entries * sizeof(io_uring_cqe);
  entries_size_ = params.sq_entries * sizeof(io_uring_sqe);
  submissions_ = map_ring(fd_, submissions_size_, IORING_OFF_SQ_RING);
  completions_ = map_ring(fd_, completions_size_, IORING_OFF_CQ_RING);
  entries_ = map_ring(fd_, entries_size_, IORING_OFF_SQES);
  // Pieces that failed to map are null, and close() skips them, so one exit serves a partly built
  // ring too.
  if (!submissions_ || !completions_ || !entries_ || params.sq_entries < reads ||
      params.cq_entries < reads) {
    close();
    return false;
  }
  sq_tail_ = in_ring<unsigned>(submissions_, params.sq_off.tail);
  sq_mask_ = *in_ring<unsigned>(submissions_, params.sq_off.ring_mask);
  sq_array_ = in_ring<unsigned>(submissions_, params.sq_off.array);
  cq_head_ = in_ring<unsigned>(completions_, params.cq_off.head);
  cq_tail_ = in_ring<unsigned>(completions_, params.cq_off.tail);
  cq_mask_ = *in_ring<unsigned>(completions_, params.cq_off.ring_mask);
  cqes_ = in_ring<void>(completions_, params.cq_off.cqes);
  // One worker: it copies while this process works, and more would only
  // take turns with both on the cores they share.
  unsigned workers[2] = {1, 1};  // for bounded and for unbounded work
  // The result is not checked: the ring works without this limit.
  syscall(__NR_io_uring_register, fd_, IORING_REGISTER_IOWQ_MAX_WORKERS, workers, 2);
  return true;
}

// Resetting the members lets the destructor call this again after an explicit close.
void ReadRing::close() {
  if (submissions_) munmap(submissions_, submissions_size_);
  if (completions_) munmap(completions_, completions_size_);
  if (entries_) munmap(entries_, entries_size_);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  submissions_ = completions_ = entries_ = nullptr;
}

bool ReadRing::submit_read(int file, char* into, size_t length, uint64_t offset, uint64_t tag) {
  const unsigned tail = *sq_tail_;
  // The tail counts on without being reset and the mask picks the slot: with 8 entries, tail 10
  // uses slot 2.
  const unsigned index = tail & sq_mask_;
  io_uring_sqe& entry = static_cast<io_uring_sqe*>(entries_)[index];
  // Slots are used again, and fields left from an earlier read would be taken as part of this one.
  std::memset(&entry, 0, sizeof entry);
  entry.opcode = IORING_OP_READ;
  entry.flags = IOSQE_ASYNC;  // to the kernel's worker, even where the bytes are cached
  entry.fd = file;
  entry.addr = reinterpret_cast<uintptr_t>(into);
  entry.len = static_cast<uint32_t>(length);
  entry.off = offset;
  entry.user_data = tag;
  sq_array_[index] = index;
  store_release(sq_tail_, tail + 1);
  return ring_enter(fd_, 1, 0, 0) == 1;
}

bool ReadRing::next_completion(Completion& done) {
  const unsigned head = *cq_head_;
  if (head == load_acquire(cq_tail_)) return false;
  const io_uring_cqe& entry = static_cast<io_uring_cqe*>(cqes_)[head & cq_mask_];
  // Copied before the head moves, because the kernel may then fill the slot anew.
  done = {entry.user_data, entry.res};
  store_release(cq_head_, head + 1);
  return true;
}

void ReadRing::wait() {
  // Returns at once when a completion is already queued; with no read under way there is nothing
  // to end the sleep.
  ring_enter(fd_, 0, 1, IORING_ENTER_GETEVENTS);
}

}  // namespace quoral

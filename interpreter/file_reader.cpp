#include "interpreter/file_reader.h"

#include <linux/io_uring.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace quoral {

namespace {

// A chunk is small enough to be still in the cache when it is worked on.
constexpr size_t kChunk = 256 * 1024;
// Below this the ring costs more to set up than it saves.
constexpr size_t kRingFrom = size_t{8} << 20;
// How long a wait for a chunk looks before it sleeps: a few chunks' reads.
constexpr auto kLookFor = std::chrono::microseconds(200);
// How long the worker has to answer the probe after the first chunk is in.
constexpr auto kProbeWait = std::chrono::milliseconds(10);
// The probe's tag among the reads' slots, and the byte it reads into.
constexpr uint64_t kProbe = ~uint64_t{0};
char probe_byte;

// A pause between two looks at the ring, which spares the core's sibling.
void relax() {
#if defined(__SSE2__)
  _mm_pause();
#endif
}

// The words that the kernel and this process both write, with the order
// that their sharing needs.
unsigned load_acquire(unsigned* word) {
  return std::atomic_ref<unsigned>(*word).load(std::memory_order_acquire);
}

void store_release(unsigned* word, unsigned value) {
  std::atomic_ref<unsigned>(*word).store(value, std::memory_order_release);
}

int ring_enter(int ring, unsigned submit, unsigned wait_for, unsigned flags) {
  for (;;) {
    const long result = syscall(__NR_io_uring_enter, ring, submit, wait_for, flags, nullptr, 0);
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

// The kernel's worker reads while this process cuts only where the two can
// run at once: on one core the ring only adds its own cost to the reads.
bool cores_for_two() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  return sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 1;
}

}  // namespace

FileReader::FileReader(int file, char* into, size_t size) : file_(file), into_(into), size_(size) {
  start_ = lseek(file, 0, SEEK_CUR);
  if (size < kRingFrom || start_ < 0 || !cores_for_two() || !open_ring()) return;
  // The first chunk is this process's own: the kernel's worker starts
  // meanwhile, which takes longer than a chunk's read, and shows with a
  // read of one byte that it can.
  submitted_ = first_by_hand_ = kChunk;
  probing_ = submit_read(&probe_byte, 1, 0, kProbe);
  if (!probing_) close_ring();
}

FileReader::~FileReader() {
  for (take_completions(); under_way_ > 0; take_completions())
    ring_enter(ring_.fd, 0, 1, IORING_ENTER_GETEVENTS);
  close_ring();
}

bool FileReader::open_ring() {
  io_uring_params params{};
  const long fd = syscall(__NR_io_uring_setup, static_cast<unsigned>(kAhead), &params);
  if (fd < 0) return false;
  ring_.fd = static_cast<int>(fd);
  ring_.submissions_size = params.sq_off.array + params.sq_entries * sizeof(unsigned);
  ring_.completions_size = params.cq_off.cqes + params.cq_entries * sizeof(io_uring_cqe);
  ring_.entries_size = params.sq_entries * sizeof(io_uring_sqe);
  ring_.submissions = map_ring(ring_.fd, ring_.submissions_size, IORING_OFF_SQ_RING);
  ring_.completions = map_ring(ring_.fd, ring_.completions_size, IORING_OFF_CQ_RING);
  ring_.entries = map_ring(ring_.fd, ring_.entries_size, IORING_OFF_SQES);
  if (!ring_.submissions || !ring_.completions || !ring_.entries || params.sq_entries < kAhead ||
      params.cq_entries < kAhead) {
    close_ring();
    return false;
  }
  ring_.sq_tail = in_ring<unsigned>(ring_.submissions, params.sq_off.tail);
  ring_.sq_mask = *in_ring<unsigned>(ring_.submissions, params.sq_off.ring_mask);
  ring_.sq_array = in_ring<unsigned>(ring_.submissions, params.sq_off.array);
  ring_.cq_head = in_ring<unsigned>(ring_.completions, params.cq_off.head);
  ring_.cq_tail = in_ring<unsigned>(ring_.completions, params.cq_off.tail);
  ring_.cq_mask = *in_ring<unsigned>(ring_.completions, params.cq_off.ring_mask);
  ring_.cqes = in_ring<void>(ring_.completions, params.cq_off.cqes);
  // One worker: it copies while this process cuts, and more would only
  // take turns with both on the cores they share.
  unsigned workers[2] = {1, 1};  // for bounded and for unbounded work
  syscall(__NR_io_uring_register, ring_.fd, IORING_REGISTER_IOWQ_MAX_WORKERS, workers, 2);
  return true;
}

void FileReader::close_ring() {
  if (ring_.submissions) munmap(ring_.submissions, ring_.submissions_size);
  if (ring_.completions) munmap(ring_.completions, ring_.completions_size);
  if (ring_.entries) munmap(ring_.entries, ring_.entries_size);
  if (ring_.fd >= 0) close(ring_.fd);
  ring_ = Ring{};
}

// Up to length bytes at `at`, read by this process: how many it got, fewer
// at the end of the file or a failed read.
size_t FileReader::by_hand(size_t at, size_t length) {
  size_t got = 0;
  while (got < length) {
    const ssize_t count =
        pread(file_, into_ + at + got, length - got, start_ + static_cast<off_t>(at + got));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    got += static_cast<size_t>(count);
  }
  return got;
}

// Keeps kAhead chunks under way, or as many as are left. After a submission
// that the kernel refuses, the chunks already under way still come, and
// this process reads the rest.
void FileReader::submit_ahead() {
  while (ring_.fd >= 0 && !refused_ && !ended_ && submitted_ < size_) {
    const uint64_t chunk = submitted_ / kChunk;
    Read& read = reads_[chunk % kAhead];
    if (read.done || read.length != 0) return;  // its slot still holds a chunk not yet taken
    read = Read{submitted_, std::min(kChunk, size_ - submitted_), 0, false};
    if (!submit(read, chunk)) {
      read = Read{};
      refused_ = true;
      return;
    }
    submitted_ += read.length;
  }
}

bool FileReader::submit(Read& read, uint64_t slot) {
  if (!submit_read(into_ + read.at, read.length, read.at, slot)) return false;
  ++under_way_;
  return true;
}

bool FileReader::submit_read(char* into, size_t length, size_t at, uint64_t tag) {
  const unsigned tail = *ring_.sq_tail;
  const unsigned index = tail & ring_.sq_mask;
  io_uring_sqe& entry = static_cast<io_uring_sqe*>(ring_.entries)[index];
  std::memset(&entry, 0, sizeof entry);
  entry.opcode = IORING_OP_READ;
  entry.flags = IOSQE_ASYNC;  // to the kernel's workers, even where the bytes are cached
  entry.fd = file_;
  entry.addr = reinterpret_cast<uintptr_t>(into);
  entry.len = static_cast<uint32_t>(length);
  entry.off = static_cast<uint64_t>(start_) + at;
  entry.user_data = tag;
  ring_.sq_array[index] = index;
  store_release(ring_.sq_tail, tail + 1);
  return ring_enter(ring_.fd, 1, 0, 0) == 1;
}

void FileReader::take_completions() {
  if (ring_.fd < 0) return;
  unsigned head = *ring_.cq_head;
  const unsigned tail = load_acquire(ring_.cq_tail);
  for (; head != tail; ++head) {
    const io_uring_cqe& done = static_cast<io_uring_cqe*>(ring_.cqes)[head & ring_.cq_mask];
    if (done.user_data == kProbe) {
      probe_answered_ = true;
      continue;
    }
    Read& read = reads_[done.user_data % kAhead];
    read.result = done.res;
    read.done = true;
    --under_way_;
  }
  store_release(ring_.cq_head, head);
}

// A chunk takes the kernel some tens of microseconds, and the cut of one
// takes less: a caller that slept for each would wait for its own waking
// (longer on an idle core) more than for the read. So the completions are
// looked for first for a short while, and only then slept for.
void FileReader::wait_for_completion() {
  const auto start = std::chrono::steady_clock::now();
  for (unsigned looks = 0;; ++looks) {
    take_completions();
    if (under_way_ == 0 || reads_[(in_ / kChunk) % kAhead].done) return;
    if (looks % 64 == 63 && std::chrono::steady_clock::now() - start > kLookFor) break;
    relax();
  }
  ring_enter(ring_.fd, 0, 1, IORING_ENTER_GETEVENTS);
  take_completions();
}

// The worker's answer to the probe, waited for a short while once the
// first chunk is in: the chunks' reads go to the ring only where it came.
// A process at its limit of threads has no worker to give, and the kernel
// would try again for seconds; then, or where the machine is too busy to
// start one, this process reads the file itself. The probe's byte is its
// own and stays valid whatever becomes of the read.
void FileReader::settle_probe() {
  const auto start = std::chrono::steady_clock::now();
  for (unsigned looks = 0; !probe_answered_; ++looks) {
    take_completions();
    if (looks % 64 == 63 && std::chrono::steady_clock::now() - start > kProbeWait) break;
    relax();
  }
  probing_ = false;
  if (probe_answered_) {
    submit_ahead();
  } else {
    close_ring();  // no read of the buffer's was ever submitted
    submitted_ = in_;
  }
}

size_t FileReader::after(size_t have) {
  while (in_ == have && !ended_ && in_ < size_) {
    if (probing_ && in_ >= first_by_hand_) settle_probe();
    if (in_ < first_by_hand_ || in_ >= submitted_) {  // no ring, or one that takes no more
      const size_t length = std::min(kChunk, size_ - in_);
      const size_t got = by_hand(in_, length);
      in_ += got;
      ended_ = got < length;
      continue;
    }
    Read& read = reads_[(in_ / kChunk) % kAhead];
    if (!read.done) {
      wait_for_completion();
      continue;
    }
    // A read that failed or came short is made again by this process: the
    // ring's reads never lose a byte that plain reads would have had.
    const size_t ring_got = read.result > 0 ? static_cast<size_t>(read.result) : 0;
    const size_t got = ring_got + by_hand(read.at + ring_got, read.length - ring_got);
    in_ += got;
    ended_ = got < read.length;  // nothing after a gap counts
    read = Read{};
    submit_ahead();
  }
  return in_;
}

}  // namespace quoral

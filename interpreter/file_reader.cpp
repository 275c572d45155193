#include "interpreter/file_reader.h"

#include <sched.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>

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
  if (size < kRingFrom || start_ < 0 || !cores_for_two() || !ring_.open(kAhead)) return;
  // The first chunk is this process's own: the kernel's worker starts
  // meanwhile, which takes longer than a chunk's read, and shows with a
  // read of one byte that it can.
  submitted_ = first_by_hand_ = kChunk;
  probing_ = ring_.submit_read(file_, &probe_byte, 1, static_cast<uint64_t>(start_), kProbe);
  if (!probing_) ring_.close();
}

FileReader::~FileReader() {
  for (take_completions(); under_way_ > 0; take_completions()) ring_.wait();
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
  while (ring_.is_open() && !refused_ && !ended_ && submitted_ < size_) {
    const uint64_t chunk = submitted_ / kChunk;
    Read& read = reads_[chunk % kAhead];
    if (read.length != 0) return;  // its slot still holds a chunk not yet taken
    read = Read{submitted_, std::min(kChunk, size_ - submitted_), 0, false};
    const uint64_t offset = static_cast<uint64_t>(start_) + read.at;
    if (!ring_.submit_read(file_, into_ + read.at, read.length, offset, chunk)) {
      read = Read{};
      refused_ = true;
      return;
    }
    ++under_way_;
    submitted_ += read.length;
  }
}

void FileReader::take_completions() {
  ReadRing::Completion done;
  while (ring_.is_open() && ring_.next_completion(done)) {
    if (done.tag == kProbe) {
      probe_answered_ = true;
      continue;
    }
    Read& read = reads_[done.tag % kAhead];
    read.result = done.result;
    read.done = true;
    --under_way_;
  }
}

// Takes the completions that come, for up to `most`, until done() holds:
// whether it did.
template <typename Done>
bool FileReader::look_for(std::chrono::microseconds most, Done done) {
  const auto start = std::chrono::steady_clock::now();
  for (unsigned looks = 0;; ++looks) {
    take_completions();
    if (done()) return true;
    if (looks % 64 == 63 && std::chrono::steady_clock::now() - start > most) return false;
    relax();
  }
}

// A chunk takes the kernel some tens of microseconds, and the cut of one
// takes less: a caller that slept for each would wait for its own waking
// (longer on an idle core) more than for the read. So the completions are
// looked for first for a short while, and only then slept for.
void FileReader::wait_for_completion() {
  if (look_for(kLookFor,
               [this] { return under_way_ == 0 || reads_[(in_ / kChunk) % kAhead].done; }))
    return;
  ring_.wait();
  take_completions();
}

// The worker's answer to the probe, waited for a short while once the
// first chunk is in: the chunks' reads go to the ring only where it came.
// A process at its limit of threads has no worker to give, and the kernel
// would try again for seconds; then, or where the machine is too busy to
// start one, this process reads the file itself. The probe's byte is its
// own and stays valid whatever becomes of the read.
void FileReader::settle_probe() {
  look_for(kProbeWait, [this] { return probe_answered_; });
  probing_ = false;
  if (probe_answered_) {
    submit_ahead();
  } else {
    ring_.close();  // no read of the buffer's was ever submitted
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

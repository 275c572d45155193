#pragma once
// Everything that a signal handler reads, gathered in one record in static
// storage. Three parts of the console hand work to handlers: the end guard
// (end_guard.h) puts the terminal back on a sudden end, the output buffer
// (output_buffer.h) writes out what it holds then, and the resize signal
// (resize_signal.h) wakes the key wait. Each part keeps its own state here
// and touches no other part's.
//
// The handlers run on the program's own thread, between any two of its
// instructions. So a field that the program writes while a handler may run
// is a lock-free std::atomic, and the fields beside it that are plain data
// are published by one atomic store after them: a handler that sees the
// store sees them whole. What a handler writes back is atomic too.

#include <termios.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace console {

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
                  std::atomic<size_t>::is_always_lock_free &&
                  std::atomic<int64_t>::is_always_lock_free,
              "signal handlers may only use lock-free atomics");

// One step of putting the terminal back, fixed in advance so that a handler
// only carries it out: bytes written to a terminal, or modes set on it.
struct UndoAction {
  static constexpr size_t kBytesMax = 64;
  int fd = -1;                 // the terminal it acts on
  bool sets_modes = false;     // tcsetattr with modes; otherwise the bytes are written
  termios modes{};             // the modes found when the terminal was taken
  size_t byte_count = 0;       // how many of bytes are the undo
  char bytes[kBytesMax] = {};  // the control functions that put the display's modes back
};

// The end guard's undo, in the order it is done. The program fills it with
// armed false and then arms it; a handler that finds it armed disarms it
// and carries it out, so that it is done once.
struct EndGuardState {
  static constexpr size_t kActionsMax = 4;
  std::array<UndoAction, kActionsMax> actions{};  // the first action_count are the undo
  size_t action_count = 0;
  std::atomic<bool> armed{false};  // actions is whole and the terminal is in the console's hands
  // The answers to a query of the terminal, still due: read from answer_fd
  // until the attributes reply or answer_until_ms, before the undo, so that
  // the shell's input never gets them. -1: none due.
  std::atomic<int> answer_fd{-1};
  std::atomic<int64_t> answer_until_ms{0};
};

// Standard output held in memory. The program copies bytes in after held
// and then moves held past them; a flush moves done on as bytes go out. A
// handler writes the bytes from done to held and empties the buffer.
struct OutputBufferState {
  static constexpr size_t kCapacity = 32 * 1024;
  std::atomic<size_t> held{0};  // bytes [0, held) are waiting
  std::atomic<size_t> done{0};  // bytes [0, done) of them are already written
  std::atomic<int> fd{-1};      // where they go; -1 while standard output is not gathered
  // The most that one write may carry (see output_buffer.cpp's start()).
  std::atomic<size_t> write_size{kCapacity};
};

// The pipe that turns SIGWINCH into a readable descriptor: the handler
// writes a byte to write_end, the key wait polls read_end.
struct ResizePipeState {
  std::atomic<int> read_end{-1};   // non-blocking, closed on exec; -1 without a pipe
  std::atomic<int> write_end{-1};  // the same
};

struct SignalState {
  EndGuardState end_guard;
  OutputBufferState output;
  ResizePipeState resize;
};

// The one record, for the process.
extern constinit SignalState signal_state;

// The output buffer's bytes (OutputBufferState says who writes which), kept
// out of the record: all zero at the start, they lie in zero-filled storage,
// where a page costs memory only once it is written. Beside the record's
// fields that start at -1 they were initialised data, all 32 KiB of it read
// in from the program file.
struct OutputBytes {
  char bytes[OutputBufferState::kCapacity];
};
extern constinit OutputBytes output_bytes;

}  // namespace console

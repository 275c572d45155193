#pragma once
// The measurements, each on one run of a program: in the pseudo-terminal
// (first frame, bytes and writes, memory, idle, Esc) or headless (standard
// output to a file, no terminal at all).

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "subjects.h"

namespace bench {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start, Clock::time_point end);

// Reads the terminal's output until the ready text is on the screen and the
// output has been quiet for `quiet` (the frame is complete); gives the time
// of the last byte, none where the text never came or the program ended.
std::optional<Clock::time_point> wait_frame(e2e::PtyTerminal& term, const std::string& ready,
                                            Clock::time_point start, e2e::Ms quiet = e2e::Ms(120));

// The first frame's end: the last byte before the output goes quiet with the
// ready text on the screen, in milliseconds from the start; nullopt when the
// text never came.
std::optional<double> first_frame_ms(const Subject& s);

// Bytes and write calls to the terminal, as strace counts them.
// A write of nothing but the start's queries to the terminal (where is the
// cursor, what are you) is counted apart: it draws nothing.
struct Wire {
  long bytes = 0;        // written to the terminal
  long writes = 0;       // write(2) and writev(2) calls that wrote them
  long query_bytes = 0;  // in writes of queries only
};
struct WirePhases {
  bool ok = false;  // the run reached its first frame
  Wire first;       // up to the first frame
  Wire after_key;   // the frame after `key`
};
WirePhases wire_of(const e2e::Launch& launch, const std::string& ready_text,
                   const std::string& key);

// A run's memory once its first frame is drawn and it waits for a key, in
// kB: what it holds that no other process shares (Private_Clean and
// Private_Dirty of /proc/PID/smaps_rollup), and its peak resident memory
// (VmHWM), which counts the shared C library's pages too.
struct Memory {
  long private_kb = 0;
  long peak_kb = 0;
};
std::optional<Memory> memory_at_first_frame(const Subject& s);

// CPU time and wake-ups (times put on a processor) while each subject waits
// in its first frame for `seconds`; all of them at once.
struct Idle {
  double cpu_ms = -1;  // -1: not measured
  long wakeups = -1;
};
std::vector<Idle> idle_of(const std::vector<Subject>& subjects, int seconds);

// From the Esc key to the program's end.
std::optional<double> esc_to_end_ms(const e2e::Launch& launch, const std::string& ready_text);

// A program with standard input and output redirected to files, without a
// controlling terminal.
struct Headless {
  double ms = 0;     // wall time
  long max_rss = 0;  // kB, as wait4 gives it (the fork's pages before the exec included)
  bool ok = false;   // it ran and ended
};
Headless run_headless(const std::vector<std::string>& argv, const std::string& in,
                      const std::string& out);

// From the start of a program without a terminal, its input empty and its
// output and errors to files, to its exit. Started with posix_spawn, as the
// pty's programs are, so that a figure compares with their first frames.
std::optional<double> spawn_to_exit_ms(const std::vector<std::string>& argv, const std::string& out,
                                       const std::string& err);

// A program whose output comes without a wait, run to its end in the
// pseudo-terminal with the emulator reading all of it: the time from the
// start to the end, and the frames it drew (each ends by showing the
// cursor) per second.
struct Stream {
  bool ok = false;
  double ms = 0;
  long frames = 0;
};
Stream stream_to_end(const e2e::Launch& launch);

}  // namespace bench

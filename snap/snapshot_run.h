#pragma once
// A snapshot run: a command file run as QUORAL runs it, and VELTIS's notice
// after it, on an in-memory console, until the keys are used up and the
// program waits, or it ends. What the screen showed comes out as frames.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "code_pages/code_page.h"
#include "console/console.h"

namespace snap {

struct RunRequest {
  code_pages::CodePage page = code_pages::standard();  // of the screen's bytes and the keys
  std::optional<std::string> file;                     // the command file; none: VELTIS alone
  std::vector<console::KeyCode> keys;                  // typed in order
  bool every_wait = false;            // a frame at every wait, not only the last screen
  bool run_shell = false;             // run .SHELL commands, their output to the screen
  int64_t max_steps = 1'000'000;      // interpreter steps before a run counts as a loop
  std::optional<std::string> veltis;  // VELTIS's command line, run after the file
};

// A screen as it stood, and what the run was doing then ("FILE:7: waiting
// for a key").
struct Frame {
  std::string heading;
  console::Screen screen;
  code_pages::CodePage page;  // whose glyphs show the screen's bytes
};

inline constexpr int kLoopExit = 3;  // a run stopped by its step budget

struct RunResult {
  // Every wait when asked for, and always the screen where the run ended or
  // stopped, last.
  std::vector<Frame> frames;
  std::string messages;  // for standard error, one line each, how the run ended last
  int exit_code = 0;     // QUORAL's (or VELTIS's); kLoopExit for a loop
  code_pages::CodePage page = code_pages::standard();  // the run's
};

// The command file must have been found readable: see snap.cpp.
RunResult snapshot_run(const RunRequest& request);

}  // namespace snap

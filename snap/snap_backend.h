#pragma once
// The test console's backend, with the rules of a snapshot run.

#include <functional>
#include <string>
#include <string_view>

#include "console/test_console.h"
#include "snap/snapshot_run.h"

namespace snap {

// Thrown where the program would wait for a key that will never come: the
// keys are used up. The run stops there, its screen as it stands.
struct WaitReached {};

// The test console's backend with the rules of a snapshot: waits stop the
// run once the keys are used up, standard output shows only on the screen,
// children and launches are reported rather than done.
class SnapBackend : public console::TestBackend {
 public:
  SnapBackend(const RunRequest& request, RunResult& result) : request_(request), result_(result) {}

  void watch(const console::Screen& screen) { screen_ = &screen; }
  // "FILE:LINE: " of the line that runs, for every message.
  std::function<std::string()> where;
  // What a wait is called in its frame and in the last message.
  std::string waiting_for;

  // Every wait begins with a poll: with every wait framed, its frame.
  console::KeyCode poll_key() override;
  // A wait with no keys left stops the run.
  bool wait_for_input() override;
  void write_output(std::string_view) override {}  // the screen shows it; nothing else keeps it
  void run_command(console::Screen& screen, std::string_view command) override;
  void queue_keystrokes(std::string_view keystrokes) override;

 private:
  const RunRequest& request_;
  RunResult& result_;
  const console::Screen* screen_ = nullptr;
};

}  // namespace snap

// Provisional: a plain backend on the standard streams, until the terminal
// backend replaces it.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "console/backend.h"

namespace console {

namespace {
class PlainBackend : public Backend {
 public:
  KeyCode poll_key() override {
    unsigned char b;
    if (read(0, &b, 1) != 1) return 0;
    if (b != 0) return b;
    if (read(0, &b, 1) != 1) return 0;
    return static_cast<KeyCode>(-b);
  }
  bool wait_for_input() override { return true; }
  bool output_is_screen() override { return false; }
  void write_output(std::string_view bytes) override {
    if (write(1, bytes.data(), bytes.size()) < 0) return;
  }
  void present(Screen& screen) override { screen.take_changes(); }
  void run_command(Screen&, std::string_view) override {}
  void queue_keystrokes(std::string_view) override {}
};
}  // namespace

void run_on_terminal(const std::function<void(Console&)>& program) {
  PlainBackend backend;
  Console con(backend);
  try {
    program(con);
  } catch (const ProgramEnd& end) {
    std::exit(end.code);
  }
  std::exit(0);
}

}  // namespace console

#include "console/run_without_terminal.h"

#include <cstdlib>

#include "console/backend.h"
#include "console/chosen_code_page.h"
#include "console/terminal/tty_io.h"

namespace console {

namespace {

constexpr int kStdout = 1, kStderr = 2;

// Standard output and standard error, and nothing else: no keys, no screen
// shown, no children. For a program that reports and never draws.
class StreamsBackend : public Backend {
 public:
  KeyCode poll_key() override { return 0; }
  bool wait_for_input() override { return false; }
  bool output_is_screen() override { return false; }
  void write_output(std::string_view bytes) override { tty_io::write_all(kStdout, bytes); }
  int write_report(std::string_view bytes, bool to_error) override {
    return tty_io::write_all(to_error ? kStderr : kStdout, bytes) ? 0 : tty_io::write_error();
  }
  void take_terminal(Screen&) override {}
  void present(Screen& screen) override { screen.take_changes(); }
  void run_command(Screen&, std::string_view) override {}
  void queue_keystrokes(std::string_view) override {}
};

}  // namespace

void run_without_terminal(const std::function<void(Console&)>& program) {
  StreamsBackend backend;
  Console con(backend, chosen_code_page());
  int code = 0;
  try {
    program(con);
  } catch (const ProgramEnd& ended) {
    code = ended.code;
  }
  std::exit(code & 0xFF);
}

}  // namespace console

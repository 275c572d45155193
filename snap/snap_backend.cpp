#include "snap/snap_backend.h"

#include <unistd.h>

#include "checker/message_text.h"
#include "console/programs/captured_command.h"
#include "console/programs/process.h"
#include "snap/child_output.h"

namespace snap {

namespace {

// The keystroke text as the command lines it holds, "; " between them,
// each as messages show text for Linux.
std::string launch_text(std::string_view keystrokes) {
  std::string text;
  keystrokes.remove_suffix(1);  // the last line's CR
  for (size_t start = 0;;) {
    const size_t end = keystrokes.find('\r', start);
    text += quoral::linux_text_shown(keystrokes.substr(start, end - start));
    if (end == std::string_view::npos) return text;
    text += "; ";
    start = end + 1;
  }
}

}  // namespace

console::KeyCode SnapBackend::poll_key() {
  if (request_.every_wait)
    result_.frames.push_back({where() + waiting_for, *screen_, request_.page});
  return TestBackend::poll_key();
}

bool SnapBackend::wait_for_input() {
  if (keys.empty()) throw WaitReached{};
  return true;
}

void SnapBackend::run_command(console::Screen& screen, std::string_view command) {
  commands.emplace_back(command);
  const std::string shown = quoral::linux_text_shown(command);
  if (!request_.run_shell) {
    result_.messages += where() + ".SHELL not run (--run-shell runs it): " + shown + "\n";
    return;
  }
  const std::optional<std::string> interpreter = console::command_interpreter(environ, command);
  if (!interpreter) {
    result_.messages += where() + ".SHELL not run: COMSPEC is set empty: " + shown + "\n";
    return;
  }
  result_.messages += where() + ".SHELL ran: " + shown + "\n";
  ChildOutput on_screen(screen, request_.page);
  console::run_captured(console::interpreter_arguments(*interpreter, command),
                        [&](std::string_view bytes) { on_screen.show(bytes); });
  on_screen.finish();
}

void SnapBackend::queue_keystrokes(std::string_view keystrokes) {
  TestBackend::queue_keystrokes(keystrokes);
  result_.messages += where() + ".LAUNCH leaves for the shell: " + launch_text(keystrokes) + "\n";
}

}  // namespace snap

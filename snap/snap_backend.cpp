#include "snap/snap_backend.h"

#include <unistd.h>

#include "console/programs/captured_command.h"
#include "console/programs/process.h"
#include "snap/page_character.h"

namespace snap {

namespace {

// A child's output as a terminal shows it: its UTF-8 as the glyphs of the
// code page ("?" where it has none), its line feeds also returning.
void show_child_output(console::Screen& screen, std::string_view output,
                       const code_pages::CodePage& page) {
  for (size_t i = 0; i < output.size();) {
    const PageCharacter c = first_character(output.substr(i), page);
    if (c.code == '\n') screen.teletype('\r');
    screen.teletype(static_cast<uint8_t>(c.code < 0 ? '?' : c.code));
    i += c.length;
  }
}

// The keystroke text as the command lines it holds, "; " between them;
// control bytes as \xNN.
std::string launch_text(std::string_view keystrokes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (char c : keystrokes.substr(0, keystrokes.size() - 1)) {  // without the last line's CR
    const auto byte = static_cast<uint8_t>(c);
    if (byte == '\r') {
      text += "; ";
    } else if (byte < 32) {
      ((text += "\\x") += kHex[byte >> 4]) += kHex[byte & 15];
    } else {
      text.push_back(c);
    }
  }
  return text;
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
  if (!request_.run_shell) {
    result_.messages +=
        where() + ".SHELL not run (--run-shell runs it): " + std::string(command) + "\n";
    return;
  }
  const std::optional<std::string> interpreter = console::command_interpreter(environ, command);
  if (!interpreter) {
    result_.messages +=
        where() + ".SHELL not run: COMSPEC is set empty: " + std::string(command) + "\n";
    return;
  }
  result_.messages += where() + ".SHELL ran: " + std::string(command) + "\n";
  show_child_output(screen,
                    console::run_captured(console::interpreter_arguments(*interpreter, command)),
                    request_.page);
}

void SnapBackend::queue_keystrokes(std::string_view keystrokes) {
  TestBackend::queue_keystrokes(keystrokes);
  result_.messages += where() + ".LAUNCH leaves for the shell: " + launch_text(keystrokes) + "\n";
}

}  // namespace snap

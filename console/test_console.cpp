#include "console/test_console.h"

#include "console/keys/piped_keys.h"

namespace console {

KeyCode TestBackend::poll_key() {
  if (keys.empty()) return 0;
  KeyCode key = keys.front();
  keys.pop_front();
  return key;
}

// With a budget of 2, two steps pass and the third throws; a negative budget never runs down.
void TestBackend::loop_step() {
  if (step_budget < 0) return;
  if (step_budget == 0) throw ProgramEnd{0, true};
  --step_budget;
}

void TestBackend::present(Screen& screen) {
  ++presents;
  bells += screen.pending_bells();
  screen.take_changes();
}

void TestBackend::place_start_cursor(Screen& screen) {
  ++start_waits;
  start_pending = false;
  screen.locate(start_row, start_col);
}

void TestBackend::drop_start_cursor() {
  ++start_drops;
  start_pending = false;
}

void TestBackend::present_at_end(Screen& screen, bool erased) {
  erased_ends += erased ? 1 : 0;
  present(screen);
}

void TestBackend::run_command(Screen& screen, std::string_view command) {
  commands.emplace_back(command);
  if (child) child(screen, command);
  start_pending = asks_start;
}

void TestConsole::press(std::initializer_list<KeyCode> keys) {
  backend_.keys.insert(backend_.keys.end(), keys);
}

// The same rule as a redirected standard input's.
void TestConsole::type(std::string_view bytes) {
  // Local to the call: a 0 byte ending one call never pairs with the next call's first byte.
  PipedKeys piped;
  piped.feed(bytes);
  piped.end();
  while (KeyCode key = piped.next()) backend_.keys.push_back(key);
}

ProgramEnd TestConsole::run(const std::function<void(Console&)>& program) {
  try {
    program(console_);
  } catch (const ProgramEnd& end) {
    return end;
  }
  // Reached only on a normal return; a ProgramEnd skips this flush.
  console_.flush();
  return ProgramEnd{};
}

std::string TestConsole::row_text(int row) const {
  std::string text;
  for (int col = 1; col <= kCols; ++col)
    text.push_back(static_cast<char>(screen().cell(row, col).ch));
  return text;
}

}  // namespace console

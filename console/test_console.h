#pragma once
// A console for tests: the same operations over the in-memory screen, with
// scripted keys, captured standard output, recorded command runs and queued
// keystrokes, and an end of the program that the test observes.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/console.h"

namespace console {

class TestBackend : public Backend {
 public:
  KeyCode poll_key() override;
  bool wait_for_input() override { return !keys.empty(); }
  bool output_is_screen() override { return output_to_screen; }
  void write_output(std::string_view bytes) override { output.append(bytes); }
  int write_report(std::string_view bytes, bool to_error) override {
    (to_error ? errors : output).append(bytes);
    return 0;
  }
  void take_terminal(Screen&) override {
    ++takes;
    start_pending = asks_start;
  }
  bool start_cursor_pending() override { return start_pending; }
  void place_start_cursor(Screen& screen) override;
  void drop_start_cursor() override;
  void present(Screen& screen) override;
  void present_at_end(Screen& screen, bool erased) override;
  void run_command(Screen& screen, std::string_view command) override;
  void queue_keystrokes(std::string_view keystrokes) override { queued.emplace_back(keystrokes); }
  // Ends the program as the break key does once the budget is spent.
  void loop_step() override;

  std::deque<KeyCode> keys;                              // keys still to come
  bool output_to_screen = true;                          // false: standard output redirected
  std::string output;                                    // every byte written to standard output
  std::string errors;                                    // every byte written to standard error
  std::vector<std::string> commands;                     // command texts run, in order
  std::vector<std::string> queued;                       // keystroke texts queued, in order
  std::function<void(Screen&, std::string_view)> child;  // what a child does, if anything
  int takes = 0;                                         // times the terminal was taken
  // A terminal that is asked where its cursor stands when taken and after
  // each child, and says so only when waited for: at start_row, start_col.
  bool asks_start = false;
  bool start_pending = false;  // asked, and neither waited for nor dropped
  int start_row = 1, start_col = 1;
  int start_waits = 0;       // times the console waited for the answer
  int start_drops = 0;       // times it went on without it
  int presents = 0;          // flushes
  int erased_ends = 0;       // last flushes of an end through a clear
  int bells = 0;             // bells rung, counted at flushes
  int64_t step_budget = -1;  // loop steps left; -1 without bound
};

class TestConsole {
 public:
  explicit TestConsole(const code_pages::CodePage& page = code_pages::standard())
      : console_(backend_, page) {}

  // Keys in the order they will be read.
  void press(std::initializer_list<KeyCode> keys);
  // Bytes as keys, as from a redirected input: a 0 byte and the byte after
  // it are one extended key.
  void type(std::string_view bytes);

  // Runs program until it ends; a program that returns ends with code 0.
  ProgramEnd run(const std::function<void(Console&)>& program);

  Console& console() { return console_; }
  TestBackend& backend() { return backend_; }
  const Screen& screen() const { return console_.screen(); }
  const std::string& output() const { return backend_.output; }
  // The 80 characters of a row, as bytes of the console's code page.
  std::string row_text(int row) const;

 private:
  TestBackend backend_;
  Console console_;
};

}  // namespace console

// QUORAL as a whole on the test console: a command file and the keys typed
// while it runs.
//
// The input is split at the first "\n~~keys~~\n": the bytes before it are
// the command file, the bytes after it the keys, read as a redirected input
// is read (a 0 byte and the byte after it are one extended key). Without the
// mark every byte is the command file and no key comes. The command file's
// bytes are read (UTF-8 converted to code page 437) and cut into the line
// table as the loader reads and cuts a file's, and the run
// starts where startup hands over to the loop. A run ends by its own
// end, by the end of the keys (as the break key ends it) or after a bound on
// the loop's steps, since a restart without a target loops for ever. A
// command that .SHELL runs writes its own text on the screen, as a child's
// output would, leaving the cursor wherever that text ends.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/test_console.h"
#include "interpreter/loading/command_file_cutting.h"
#include "interpreter/loading/command_file_text.h"
#include "interpreter/loop.h"
#include "interpreter/state.h"

namespace {

constexpr std::string_view kKeysMark = "\n~~keys~~\n";
constexpr int64_t kStepBudget = 2000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t mark = input.find(kKeysMark);
  std::string_view file = input.substr(0, mark);
  std::string_view keys =
      mark == std::string_view::npos ? std::string_view{} : input.substr(mark + kKeysMark.size());

  console::TestConsole t;
  t.type(keys);
  t.backend().step_budget = kStepBudget;
  t.backend().child = [](console::Screen& screen, std::string_view command) {
    screen.teletype(command);
  };
  console::ProgramEnd end = t.run([&](console::Console& con) {
    quoral::State s(con);
    quoral::CommandFileText text = quoral::command_file_text(std::string(file), con.code_page());
    con.set_linux_text_utf8(text.utf8);
    s.line_table = quoral::cut_into_entries(text.bytes, text.written).table;
    s.written = std::move(text.written);
    quoral::interpreter_loop(s);
  });
  if (end.code < 0 || end.code > 255) abort();
  const console::Screen& screen = t.screen();
  if (screen.cursor_row() < 1 || screen.cursor_row() > console::kRows) abort();
  return 0;
}

// VELTIS's command line on the test console.
//
// The whole input is the command line. The notice is answered with Enter,
// after which every cell must again be as the paint left it: the box and its
// shadow are gone without a trace, wherever the title put them. A command
// line that asks for the help or the version gets it, and no notice.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/test_console.h"
#include "notice/notice_box.h"
#include "notice/veltis.h"
#include "text_rules/linux_option.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view command_line(reinterpret_cast<const char*>(data), size);
  console::TestConsole t;
  t.press({console::key::kEnter});
  console::ProgramEnd end = t.run([&](console::Console& con) { veltis::run(con, command_line); });
  if (end.code != 0 || end.by_break) abort();
  // --help and --version answer on standard output and leave the screen
  // alone.
  if (text::linux_option(command_line)) {
    if (t.output().empty()) abort();
    return 0;
  }
  const console::Cell painted{console::kBlank, static_cast<uint8_t>(veltis::kPaintAttr)};
  for (int i = 0; i < console::kCells; ++i)
    if (t.screen().cell_at(i) != painted) abort();
  return 0;
}

// QUORAL as a whole on the test console: a command file and the keys typed
// while it runs.
//
// The input is split at the first "\n~~keys~~\n": the bytes before it are
// the command file, the bytes after it the keys, read as a redirected input
// is read (a 0 byte and the byte after it are one extended key). Without the
// mark every byte is the command file and no key comes. The command file is
// written into this process's own scratch directory. A run ends by its own
// end, by the end of the keys (as the break key ends it) or after a bound on
// the loop's steps, since a restart without a target loops for ever. A
// command that .SHELL runs writes its own text on the screen, as a child's
// output would, leaving the cursor wherever that text ends.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "console/test_console.h"
#include "interpreter/quoral.h"

namespace {

constexpr std::string_view kKeysMark = "\n~~keys~~\n";
constexpr int64_t kStepBudget = 2000;

// A directory of this process's own, removed at its exit.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quoral-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) abort();
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string file(std::string_view name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

void write_file(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchDir dir;
  static const std::string path = dir.file("QUORAL.INI");
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t mark = input.find(kKeysMark);
  std::string_view file = input.substr(0, mark);
  std::string_view keys =
      mark == std::string_view::npos ? std::string_view{} : input.substr(mark + kKeysMark.size());
  write_file(path, file);

  console::TestConsole t;
  t.type(keys);
  t.backend().step_budget = kStepBudget;
  t.backend().child = [](console::Screen& screen, std::string_view command) {
    screen.teletype(command);
  };
  console::ProgramEnd end = t.run([&](console::Console& con) { quoral::run(con, path); });
  if (end.code < 0 || end.code > 255) abort();
  const console::Screen& screen = t.screen();
  if (screen.cursor_row() < 1 || screen.cursor_row() > console::kRows) abort();
  return 0;
}

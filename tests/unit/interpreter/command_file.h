#pragma once
// Whole-program tests of QUORAL: a command file written into a fresh
// temporary directory, run on the test console.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "console/test_console.h"
#include "interpreter/startup.h"

namespace quoral_test {

class CommandFile {
 public:
  // bytes exactly as the file holds them, CR LF and all.
  explicit CommandFile(std::string_view bytes, std::string_view name = "QUORAL.INI") {
    std::string pattern = (std::filesystem::temp_directory_path() / "quoral-test-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    path_ = (dir_ / name).string();
    std::ofstream(path_, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  ~CommandFile() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  CommandFile(const CommandFile&) = delete;
  CommandFile& operator=(const CommandFile&) = delete;

  const std::string& path() const { return path_; }
  std::string dir() const { return dir_.string(); }

 private:
  std::filesystem::path dir_;
  std::string path_;
};

// Runs QUORAL on t with the given command line until it ends.
inline console::ProgramEnd run_quoral(console::TestConsole& t, std::string_view command_line) {
  return t.run([&](console::Console& con) { quoral::run(con, command_line); });
}

// Runs the command file on t.
inline console::ProgramEnd run_quoral(console::TestConsole& t, const CommandFile& file) {
  return run_quoral(t, file.path());
}

}  // namespace quoral_test

#pragma once
// Whole-program tests of QUORAL: a command file written into a fresh
// temporary directory, run on the test console.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/test_console.h"
#include "interpreter/startup.h"
#include "support/scratch_directory.h"

namespace quoral_test {

class CommandFile {
 public:
  // bytes exactly as the file holds them, CR LF and all.
  explicit CommandFile(std::string_view bytes, std::string_view name = "QUORAL.INI")
      : path_((dir_.path() / name).string()) {
    std::ofstream(path_, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  const std::string& path() const { return path_; }
  std::string dir() const { return dir_.path().string(); }

 private:
  test_support::ScratchDirectory dir_{"quoral-test"};
  std::string path_;
};

// The lines of a command file joined with CR LF, as the PC writes them.
inline std::string crlf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The lines joined with LF alone, as Linux writes them.
inline std::string lf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\n";
  return bytes;
}

// Runs QUORAL on t with the given command line until it ends.
inline console::ProgramEnd run_quoral(console::TestConsole& t, std::string_view command_line) {
  return t.run([&](console::Console& con) { quoral::run(con, command_line); });
}

// Runs the command file on t.
inline console::ProgramEnd run_quoral(console::TestConsole& t, const CommandFile& file) {
  return run_quoral(t, file.path());
}

}  // namespace quoral_test

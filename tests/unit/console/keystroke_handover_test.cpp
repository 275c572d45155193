#include "console/keystroke_handover.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/scratch_directory.h"

namespace console {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class KeystrokeQueue : public ::testing::Test {
 protected:
  test_support::ScratchDirectory scratch_{"keystroke-queue"};
  const fs::path dir_ = scratch_.path();
};

TEST_F(KeystrokeQueue, TheFileIsReplacedWithTheLines) {
  const fs::path file = dir_ / "typeahead";
  std::ofstream(file) << "a longer text that was there before\n";
  EXPECT_EQ(hand_to_shell("cd /\r\0;DIR\r"s, file.c_str(), InputTerminal{}), Handed::kFile);
  EXPECT_EQ(test_support::file_contents(file), "cd /\nDIR\n");
}

TEST_F(KeystrokeQueue, WithNeitherFileNorTerminalTheTextIsRefused) {
  const fs::path unwritable = dir_ / "missing-directory" / "typeahead";
  EXPECT_EQ(hand_to_shell("DIR\r", unwritable.c_str(), InputTerminal{}), Handed::kRefused);
  EXPECT_EQ(hand_to_shell("DIR\r", "", InputTerminal{}), Handed::kRefused);
  EXPECT_EQ(hand_to_shell("DIR\r", nullptr, InputTerminal{}), Handed::kRefused);
}

TEST_F(KeystrokeQueue, TheRefusedLineSaysWhatAndHow) {
  const std::string line = refused_line("QUORAL", "/usr/share/quoral/quoral.sh");
  EXPECT_TRUE(line.starts_with("QUORAL: the keystrokes could not be handed to the shell;")) << line;
  EXPECT_NE(line.find("source /usr/share/quoral/quoral.sh"), std::string::npos) << line;
  EXPECT_NE(line.find("quoral function"), std::string::npos) << line;
  EXPECT_EQ(line.find('\n'), line.size() - 1);  // one line
  EXPECT_NE(refused_line("QUORAL", "").find("quoral.sh"), std::string::npos);
}

}  // namespace
}  // namespace console

#include "console/programs/keystroke_handover.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/programs/integration_hint.h"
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

// The lines replace the file whole: a new private file, whatever mode the
// old one had, and nothing else left in the directory.
TEST_F(KeystrokeQueue, TheFileIsReplacedWithTheLines) {
  const fs::path file = dir_ / "typeahead";
  std::ofstream(file) << "a longer text that was there before\n";
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read);
  EXPECT_EQ(hand_to_shell("cd /\r\0;DIR\r"s, file.c_str(), InputTerminal{}), Handed::kFile);
  EXPECT_EQ(test_support::file_contents(file), "cd /\nDIR\n");
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// Only a regular file made beforehand is the shell integration's (a FIFO,
// which the end-to-end tests try, neither); with no terminal either, the text is refused, and what
// the path names is left as it was.
TEST_F(KeystrokeQueue, WithNeitherFileNorTerminalTheTextIsRefused) {
  const fs::path target = dir_ / "target";
  std::ofstream(target) << "kept\n";
  fs::create_symlink(target, dir_ / "link");
  fs::create_directory(dir_ / "directory");
  for (const fs::path& path : {dir_ / "missing-directory" / "typeahead", dir_ / "absent",
                               dir_ / "link", dir_ / "directory"}) {
    EXPECT_EQ(hand_to_shell("DIR\r", path.c_str(), InputTerminal{}), Handed::kRefused) << path;
  }
  EXPECT_EQ(hand_to_shell("DIR\r", "", InputTerminal{}), Handed::kRefused);
  EXPECT_EQ(hand_to_shell("DIR\r", nullptr, InputTerminal{}), Handed::kRefused);
  EXPECT_EQ(test_support::file_contents(target), "kept\n");
  EXPECT_TRUE(fs::is_symlink(dir_ / "link"));
  EXPECT_FALSE(fs::exists(dir_ / "absent"));
}

// Under a file-size limit the write stops short: the process dies by
// SIGXFSZ or, with it ignored, the write fails. Either way the path keeps
// its old content, and no part of the text is left anywhere.
TEST_F(KeystrokeQueue, AWriteCutShortLeavesTheFileAsItWas) {
  const fs::path file = dir_ / "typeahead";
  const std::string text(4000, 'x');
  for (const auto disposition : {SIG_DFL, SIG_IGN}) {
    SCOPED_TRACE(disposition == SIG_DFL ? "SIGXFSZ ends" : "SIGXFSZ ignored");
    std::ofstream(file) << "old\n";
    const auto files = [&] { return std::distance(fs::directory_iterator(dir_), {}); };
    const auto files_before = files();
    const pid_t child = fork();
    if (child == 0) {
      signal(SIGXFSZ, disposition);
      const rlimit limit{100, 100};
      setrlimit(RLIMIT_FSIZE, &limit);
      _exit(hand_to_shell(text, file.c_str(), InputTerminal{}) == Handed::kRefused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (disposition == SIG_DFL)
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    else
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(test_support::file_contents(file), "old\n");
    // A process that dies leaves its unfinished private file; one that
    // lives removes it.
    if (disposition == SIG_IGN) {
      EXPECT_EQ(files(), files_before);
    }
  }
}

// The line names the integration file of the user's shell where it is
// installed (from a build tree, where the build installs it), and the
// start-up file that sources it; both kinds where the shell is unknown.
TEST_F(KeystrokeQueue, TheRefusedLineSaysWhatAndHow) {
  const std::string line = refused_line("QUORAL", integration_hint("/bin/bash"));
  EXPECT_TRUE(line.starts_with("QUORAL: the keystrokes could not be handed to the shell;")) << line;
  EXPECT_NE(line.find("/share/quoral/quoral.sh\" to ~/.bashrc"), std::string::npos) << line;
  EXPECT_EQ(line.find("installation"), std::string::npos) << line;
  EXPECT_NE(line.find("quoral function"), std::string::npos) << line;
  EXPECT_EQ(line.find('\n'), line.size() - 1);  // one line
  const struct {
    const char* shell;
    std::vector<std::string> named;
  } cases[] = {
      {"/usr/bin/zsh", {"quoral.sh\" to ~/.zshrc"}},
      {"/usr/local/bin/fish", {"quoral.fish\" to ~/.config/fish/config.fish"}},
      {nullptr, {"quoral.sh\" to ~/.bashrc or ~/.zshrc", "quoral.fish\" to ~/.config/fish"}},
      {"/bin/dash", {"quoral.sh\" to ~/.bashrc or ~/.zshrc", "quoral.fish\" to ~/.config/fish"}},
  };
  for (const auto& c : cases)
    for (const std::string& named : c.named)
      EXPECT_NE(integration_hint(c.shell).find(named), std::string::npos)
          << (c.shell ? c.shell : "(none)") << ": " << integration_hint(c.shell);
}

}  // namespace
}  // namespace console

// QUORAL-SNAP --run-shell with children that a terminal takes in its
// stride: a job left running in the background, output without end, a
// character cut between two writes; and an error it does not handle.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "snap_program.h"

namespace snap_test {
namespace {

namespace fs = std::filesystem;

class ShellChildren : public ::testing::Test {
 protected:
  std::string write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_.path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  test_support::ScratchDirectory dir_{"quoral-snap-children"};
};

// The snapshot is taken when the child ends, not when the job it left
// behind lets go of its output.
TEST_F(ShellChildren, AJobLeftRunningDoesNotHoldTheRun) {
  const std::string pid_file = (dir_.path() / "job").string();
  const std::string file = write(
      "job.ini", ".SHELL (*sleep 60 & echo $! >" + pid_file + "; echo started*)\r\n.PAUSE\r\n");
  const auto start = std::chrono::steady_clock::now();
  const SnapRun run = run_snap({"--run-shell", "--trim", file});
  const auto took = std::chrono::steady_clock::now() - start;
  kill(std::stoi(test_support::file_contents(pid_file)), SIGKILL);
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_LT(took, std::chrono::seconds(30));
  EXPECT_NE(run.output.find("started\n"), std::string::npos) << run.output;
}

// 128 MB of output costs no more memory than a screenful, and the screen
// shows its end.
TEST_F(ShellChildren, OutputWithoutEndIsNotKept) {
  const std::string file =
      write("much.ini",
            ".SHELL (*head -c 128000000 /dev/zero | tr '\\000' y; echo; echo end*)\r\n.PAUSE\r\n");
  const SnapRun run = run_snap({"--run-shell", "--trim", file});
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_NE(run.output.find(std::string(80, 'y') + "\n\nend\n"), std::string::npos) << run.output;
  EXPECT_LT(run.peak_kb, 64 << 10);
}

TEST_F(ShellChildren, ACharacterCutBetweenTwoWritesIsShownWhole) {
  const std::string file =
      write("cut.ini",
            ".SHELL (*printf '\\303'; sleep 0.2; printf '\\251\\342\\224'; sleep 0.2; "
            "printf '\\200\\n'*)\r\n.PAUSE\r\n");
  const SnapRun run = run_snap({"--run-shell", "--trim", file});
  EXPECT_NE(run.output.find("\n\xC3\xA9\xE2\x94\x80\n"), std::string::npos) << run.output;  // é─
}

// As the other programs: one line that names the error, then the abort; not
// the C++ runtime's report.
TEST_F(ShellChildren, AnErrorItDoesNotHandleIsReportedInOneLine) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the sanitizer's allocator needs the address space";
#endif
#endif
  const std::string file = write("huge.ini", "never shown\r\n");
  fs::resize_file(file, 1ull << 30);  // a gigabyte, sparse
  const std::string err = (dir_.path() / "err").string();
  const int status = test_support::run_in_address_limit(kSnap, file, err, 256 << 20);
  ASSERT_NE(status, -1);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
  EXPECT_EQ(test_support::file_contents(err),
            "QUORAL-SNAP: stopped by an error it did not handle: std::bad_alloc\n");
}

}  // namespace
}  // namespace snap_test

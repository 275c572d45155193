// QUORAL-CHECK over large files holds about what QUORAL holds: the file
// once, and a few words a line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "snap_program.h"

namespace snap_test {
namespace {

namespace fs = std::filesystem;

constexpr size_t kSize = 64 << 20;

// Its peak over the file's size, in tenths.
int peak_tenths(const SnapRun& run) {
  return static_cast<int>(run.peak_kb * 1024 * 10 / static_cast<long>(kSize));
}

// A file of zeros (sparse: a 128-byte entry after another) and one of short
// lines, each of 64 MB: at most about twice that.
TEST(CheckerMemory, AboutTwiceTheFile) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the sanitizer's allocator keeps what is freed, and its shadow";
#endif
#endif
  const test_support::ScratchDirectory dir("quoral-check-memory");
  const fs::path zeros = dir.path() / "zeros.ini", lines = dir.path() / "lines.ini";
  { std::ofstream(zeros) << ""; }
  fs::resize_file(zeros, kSize);
  {
    const std::string line = ".LOCATE 3,4 (*some text here*)\r\n";  // 32 bytes
    std::ofstream out(lines, std::ios::binary);
    for (size_t at = 0; at < kSize; at += line.size()) out << line;
  }
  const SnapRun sparse = run_program(kCheck, {"--pc", zeros.string()});
  EXPECT_EQ(sparse.exit_code, 1) << sparse.errors;
  EXPECT_NE(sparse.output.find("line is 67108864 bytes long"), std::string::npos) << sparse.output;
  EXPECT_LE(peak_tenths(sparse), 20) << sparse.peak_kb << " kB";
  const SnapRun dense = run_program(kCheck, {lines.string()});
  EXPECT_EQ(dense.exit_code, 0) << dense.output << dense.errors;
  EXPECT_LE(peak_tenths(dense), 22) << dense.peak_kb << " kB";
}

}  // namespace
}  // namespace snap_test

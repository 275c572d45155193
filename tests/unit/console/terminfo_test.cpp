#include "console/terminfo.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/scratch_directory.h"

namespace console {
namespace {

// A compiled entry: header, names, then the booleans as given.
std::string entry(int magic, const std::string& names, const std::string& booleans) {
  std::string out;
  auto put_short = [&](int v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
  };
  put_short(magic);
  put_short(static_cast<int>(names.size()));
  put_short(static_cast<int>(booleans.size()));
  put_short(0);
  put_short(0);
  put_short(0);
  return out + names + booleans;
}

std::string booleans_with_bce(bool bce) {
  std::string b(37, '\0');
  b[28] = bce ? 1 : 0;
  b[1] = 1;  // am, so that bce is not the only flag set
  return b;
}

TEST(TerminfoTest, BackColourEraseFlagOfACompiledEntry) {
  struct Case {
    std::string bytes;
    std::optional<bool> bce;
  } cases[] = {
      {entry(0432, "xterm|test\0", booleans_with_bce(true)), true},
      {entry(01036, "wide\0", booleans_with_bce(true)), true},  // 32-bit numbers
      {entry(0432, "vt100\0", booleans_with_bce(false)), false},
      {entry(0432, "short\0", std::string(10, '\1')), false},  // ends before bce
      {entry(0433, "bad\0", booleans_with_bce(true)), std::nullopt},
      {entry(0432, "cut\0", booleans_with_bce(true)).substr(0, 20), std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(terminfo::back_colour_erase_in(c.bytes), c.bce) << c.bytes.substr(12);
}

// TERMINFO names the first directory looked in, by the name's first letter
// or its hexadecimal code; a name with a slash is never looked up.
TEST(TerminfoTest, EntriesAreFoundWhereTheLibraryLooks) {
  const test_support::ScratchDirectory scratch("terminfo-test");
  const std::filesystem::path& dir = scratch.path();
  std::filesystem::create_directories(dir / "q");
  std::filesystem::create_directories(dir / "7a");
  std::ofstream(dir / "q" / "qterm") << entry(0432, "qterm\0", booleans_with_bce(true));
  std::ofstream(dir / "7a" / "zterm") << entry(0432, "zterm\0", booleans_with_bce(false));
  std::ofstream(dir / "q" / "qplain") << entry(0432, "qplain\0", booleans_with_bce(false));
  setenv("TERMINFO", dir.c_str(), 1);
  EXPECT_TRUE(terminfo::back_colour_erase("qterm"));
  EXPECT_FALSE(terminfo::back_colour_erase("zterm"));
  EXPECT_FALSE(terminfo::entry_of("zterm").empty());
  EXPECT_FALSE(terminfo::back_colour_erase("qplain"));
  EXPECT_FALSE(terminfo::back_colour_erase("no-such-terminal-here"));
  EXPECT_FALSE(terminfo::back_colour_erase(nullptr));
  EXPECT_EQ(terminfo::entry_of("../q/qterm"), "");
  EXPECT_EQ(terminfo::entry_of(""), "");
  unsetenv("TERMINFO");
}

}  // namespace
}  // namespace console

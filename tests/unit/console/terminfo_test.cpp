#include "console/terminal/terminfo.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/scratch_directory.h"

namespace console {
namespace {

// A compiled entry with numbers and string offsets after the booleans, the
// numbers starting on an even byte as the format has them.
std::string entry_with_strings(int magic, const std::string& names, const std::string& booleans,
                               int numbers, const std::vector<int>& offsets) {
  std::string out;
  auto put_short = [&](int v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
  };
  put_short(magic);
  put_short(static_cast<int>(names.size()));
  put_short(static_cast<int>(booleans.size()));
  put_short(numbers);
  put_short(static_cast<int>(offsets.size()));
  put_short(0);
  out += names + booleans;
  if (out.size() % 2 != 0) out += '\0';
  out.append(static_cast<size_t>(numbers) * (magic == 01036 ? 4 : 2), '\x7f');
  for (int offset : offsets) put_short(offset & 0xFFFF);
  return out;
}

// A compiled entry of flags alone: header, names, then the booleans as given.
std::string entry(int magic, const std::string& names, const std::string& booleans) {
  return entry_with_strings(magic, names, booleans, 0, {});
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
  for (const Case& c : cases) {
    const std::optional<terminfo::Capabilities> caps = terminfo::capabilities_in(c.bytes);
    EXPECT_EQ(caps.has_value(), c.bce.has_value()) << c.bytes.substr(12);
    if (caps && c.bce) {
      EXPECT_EQ(caps->back_colour_erase, *c.bce) << c.bytes.substr(12);
    }
  }
}

std::vector<int> offsets_with_rep(int rep_offset) {
  std::vector<int> offsets(150, -1);
  offsets[121] = rep_offset;
  offsets[120] = 7;  // a neighbour present, so that rep is not the only one
  return offsets;
}

// rep is the 122nd standard string; present when its offset is not negative.
TEST(TerminfoTest, RepeatStringOfACompiledEntry) {
  struct Case {
    std::string bytes;
    bool repeat;
  } cases[] = {
      {entry_with_strings(0432, "xterm|odd\0", booleans_with_bce(true), 15, offsets_with_rep(40)),
       true},
      {entry_with_strings(0432, "even\0", booleans_with_bce(true), 15, offsets_with_rep(40)), true},
      {entry_with_strings(01036, "wide\0", booleans_with_bce(true), 15, offsets_with_rep(0)), true},
      {entry_with_strings(0432, "absent\0", booleans_with_bce(true), 15, offsets_with_rep(-1)),
       false},
      {entry_with_strings(0432, "cancelled\0", booleans_with_bce(true), 15, offsets_with_rep(-2)),
       false},
      {entry_with_strings(0432, "few\0", booleans_with_bce(true), 15, std::vector<int>(100, 3)),
       false},
      {entry_with_strings(0432, "cut\0", booleans_with_bce(true), 15, offsets_with_rep(40))
           .substr(0, 200),
       false},
      {entry(0432, "flags-only\0", booleans_with_bce(true)), false},
  };
  for (const Case& c : cases) {
    const std::optional<terminfo::Capabilities> caps = terminfo::capabilities_in(c.bytes);
    ASSERT_TRUE(caps.has_value()) << c.bytes.substr(12, 10);
    EXPECT_EQ(caps->repeat, c.repeat) << c.bytes.substr(12, 10);
    EXPECT_TRUE(caps->back_colour_erase) << c.bytes.substr(12, 10);
  }
}

// A compiled entry with these numbers and strings (by their places), the
// strings in a table after the offsets as the format has it.
std::string entry_with_table(int magic, const std::vector<int>& numbers,
                             const std::vector<std::pair<int, std::string>>& strings) {
  std::string table;
  std::vector<int> offsets(160, -1);
  for (const auto& [index, text] : strings) {
    offsets[static_cast<size_t>(index)] = static_cast<int>(table.size());
    table += text;
    table += '\0';
  }
  std::string out;
  auto put = [&](int v, int bytes) {
    for (int k = 0; k < bytes; ++k) out += static_cast<char>((v >> (8 * k)) & 0xFF);
  };
  const std::string names = "t|table";
  const std::string booleans = booleans_with_bce(false);
  for (int v : {magic, static_cast<int>(names.size()), static_cast<int>(booleans.size()),
                static_cast<int>(numbers.size()), static_cast<int>(offsets.size()),
                static_cast<int>(table.size())})
    put(v, 2);
  out += names + booleans;
  if (out.size() % 2 != 0) out += '\0';
  for (int n : numbers) put(n, magic == 01036 ? 4 : 2);
  for (int offset : offsets) put(offset, 2);
  return out + table;
}

// colors is the 14th number, cup the 11th string, smacs the 26th, rmacs
// the 39th, acsc the 147th, enacs the 156th; padding is left out of a
// string, and one with parameters is taken as none.
TEST(TerminfoTest, ColoursCursorAddressingAndTheAlternateSet) {
  std::vector<int> numbers(15, -1);
  numbers[13] = 256;
  const std::vector<std::pair<int, std::string>> strings = {{10, "\x1b[%i%p1%d;%p2%dH"},
                                                            {25, "\x1b(0$<2>"},
                                                            {38, "\x1b(B$<4/>"},
                                                            {146, "``aaffqqxx"},
                                                            {155, "\x1b)0"}};
  for (int magic : {0432, 01036}) {
    SCOPED_TRACE(magic);
    const std::optional<terminfo::Capabilities> caps =
        terminfo::capabilities_in(entry_with_table(magic, numbers, strings));
    ASSERT_TRUE(caps.has_value());
    EXPECT_TRUE(caps->known);
    EXPECT_EQ(caps->colours, 256);
    EXPECT_TRUE(caps->cursor_address);
    EXPECT_EQ(caps->acs_on, "\x1b(0");
    EXPECT_EQ(caps->acs_off, "\x1b(B");
    EXPECT_EQ(caps->acs_pairs, "``aaffqqxx");
    EXPECT_EQ(caps->acs_enable, "\x1b)0");
  }
  const std::optional<terminfo::Capabilities> bare =
      terminfo::capabilities_in(entry_with_table(0432, std::vector<int>(10, 80), {{25, "%p1%c"}}));
  ASSERT_TRUE(bare.has_value());
  EXPECT_EQ(bare->colours, -1) << "fewer numbers than colors' place";
  EXPECT_FALSE(bare->cursor_address);
  EXPECT_EQ(bare->acs_on, "");
  EXPECT_FALSE(terminfo::Capabilities{}.known);
}

// The entries this system ships, where it has them: xterm's claims both,
// screen's neither.
TEST(TerminfoTest, SystemEntries) {
  if (terminfo::entry_of("xterm-256color").empty() || terminfo::entry_of("screen").empty())
    GTEST_SKIP() << "no system terminfo entries";
  const terminfo::Capabilities xterm = terminfo::capabilities("xterm-256color");
  EXPECT_TRUE(xterm.back_colour_erase);
  EXPECT_TRUE(xterm.repeat);
  const terminfo::Capabilities screen = terminfo::capabilities("screen");
  EXPECT_FALSE(screen.back_colour_erase);
  EXPECT_FALSE(screen.repeat);
  EXPECT_EQ(xterm.colours, 256);
  EXPECT_TRUE(xterm.cursor_address);
  EXPECT_EQ(xterm.acs_on, "\x1b(0");
  EXPECT_NE(xterm.acs_pairs.find("qq"), std::string::npos);
  EXPECT_EQ(screen.acs_on, "\x0e");
  if (const std::string dumb = terminfo::entry_of("dumb"); !dumb.empty()) {
    EXPECT_FALSE(terminfo::capabilities("dumb").cursor_address);
    EXPECT_TRUE(terminfo::capabilities("dumb").known);
  }
  if (const std::string vt220 = terminfo::entry_of("vt220"); !vt220.empty()) {
    EXPECT_LT(terminfo::capabilities("vt220").colours, 8);
  }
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
  EXPECT_TRUE(terminfo::capabilities("qterm").back_colour_erase);
  EXPECT_FALSE(terminfo::capabilities("zterm").back_colour_erase);
  EXPECT_FALSE(terminfo::entry_of("zterm").empty());
  EXPECT_FALSE(terminfo::capabilities("qplain").back_colour_erase);
  EXPECT_FALSE(terminfo::capabilities("no-such-terminal-here").back_colour_erase);
  EXPECT_FALSE(terminfo::capabilities(nullptr).back_colour_erase);
  EXPECT_EQ(terminfo::entry_of("../q/qterm"), "");
  EXPECT_EQ(terminfo::entry_of(""), "");
  unsetenv("TERMINFO");
}

}  // namespace
}  // namespace console

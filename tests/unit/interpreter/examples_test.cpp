// Every command file in examples/ runs to its end with scripted keys, with
// no illegal-command report and no menu error.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "command_file.h"
#include "console/test_console.h"
#include "support/source_tree.h"

namespace quoral_test {
namespace {

using test_support::kExamples;

struct Walk {
  std::string keys;    // typed in order; a walk that runs out of keys fails
  int exit_code;       // how the walk ends
  std::string queued;  // what a launch hands to the shell, if any
};

// For each example, walks that between them take every branch.
const std::multimap<std::string, Walk> kWalks = {
    {"QUORAL.INI",
     {"1"
      "2R "
      "G "
      "Y "
      "X"
      "3 "
      "5B",
      2, ""}},
    {"QUORAL.INI", {"4", 0, "echo Hello\r"}},
    {"QUORAL.INI", {"q", 0, ""}},
    {"QUORAL.INI", {"3\x1b", 0, ""}},
    {"hello.ini", {" ", 0, ""}},
    {"jumps.ini", {" ", 0, ""}},
    {"launch.ini", {"  ", 0, "cd /tmp\rls\r"}},
    {"screen.ini", {"   ", 0, ""}},
    {"screen.ini", {"\x1b", 0, ""}},
    {"menu.ini",
     {"1"
      "2y",
      1, ""}},
    {"menu.ini", {"2N", 2, ""}},
    {"menu.ini", {"3", 0, ""}},
    {"lf-line-ends.ini", {" ", 0, ""}},
    // The menu keys é and ü typed as the key decoder gives them in code page 437.
    {"utf8.ini",
     {"\x82 "
      "\x81 "
      "q",
      0, ""}},
};

TEST(Examples, EveryFileHasAWalk) {
  for (const auto& entry : std::filesystem::directory_iterator(kExamples)) {
    if (!entry.is_regular_file()) continue;  // snapshots/ holds no command file
    EXPECT_TRUE(kWalks.count(entry.path().filename().string()))
        << entry.path().filename() << " has no walk in this test";
  }
}

TEST(Examples, EveryWalkReachesItsEnd) {
  for (const auto& [name, walk] : kWalks) {
    SCOPED_TRACE(name + " with keys \"" + walk.keys + "\"");
    console::TestConsole t;
    t.type(walk.keys);
    console::ProgramEnd end = run_quoral(t, (kExamples / name).string());
    EXPECT_FALSE(end.by_break) << "ran out of keys";
    EXPECT_EQ(end.code, walk.exit_code);
    EXPECT_TRUE(t.backend().keys.empty()) << "keys left over";
    EXPECT_EQ(t.output().find("ILLEGAL COMMAND"), std::string::npos) << t.output();
    EXPECT_EQ(t.output().find("ERROR IN .MENU"), std::string::npos) << t.output();
    std::string queued = t.backend().queued.empty() ? "" : t.backend().queued.back();
    EXPECT_EQ(queued, walk.queued);
  }
}

}  // namespace
}  // namespace quoral_test

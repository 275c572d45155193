// A character that the code page lacks shows as "?" on the screen but leaves
// for Linux as the file holds it: a "?" is a wildcard to the shell, and
// `ls ?????.txt` lists (or `rm` removes) files nobody named. Through a real
// shell command, both ways of a launch, and a redirected standard output.

#include <string>
#include <vector>

#include "harness/pty_terminal.h"
#include "harness/shell.h"
#include "program_run.h"

namespace e2e {
namespace {

struct NameCase {
  const char* name;
  int page;
  std::string file;   // the one file the command names, in UTF-8
  std::string other;  // a file that the name's "?"s would match
};

void PrintTo(const NameCase& c, std::ostream* out) {
  *out << c.name;
}

const NameCase kNames[] = {
    {"Cyrillic437", 437, "\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82.txt", "abcde.txt"},
    {"Cyrillic866", 866, "\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82.txt", "abcde.txt"},
    {"NoPageHasThem437", 437, "\xE2\x80\x94\xE6\x9D\xB1.txt", "ab.txt"},
    {"NoPageHasThem866", 866, "\xE2\x80\x94\xE6\x9D\xB1.txt", "ab.txt"},
};

class WrittenCharacters : public ProgramFiles, public ::testing::WithParamInterface<NameCase> {
 protected:
  void SetUp() override {
    write_bytes(GetParam().file, "");
    write_bytes(GetParam().other, "");
  }
  std::vector<std::string> env() const {
    return {"COMSPEC=/bin/sh", "QUORAL_CODEPAGE=" + std::to_string(GetParam().page)};
  }
  // What `ls` of the one file lists.
  std::string listed() const { return GetParam().file + "\n"; }
  std::string command() const { return "ls " + GetParam().file + " > out.txt 2>&1"; }

  // Runs a command file of these lines (LF ends, UTF-8) to its end.
  void run(const std::vector<std::string>& lines, Launch launch = {}) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\n";
    write_bytes("written.ini", bytes);
    const std::vector<std::string> more = env();
    launch.env.insert(launch.env.end(), more.begin(), more.end());
    PtyTerminal term(quoral("written.ini", launch));
    ASSERT_TRUE(term.started()) << term.error();
    ASSERT_TRUE(term.wait_exit()) << term.dump();
  }
};

TEST_P(WrittenCharacters, AShellCommandListsOnlyTheFileItNames) {
  run({".SHELL (*" + command() + "*)"});
  EXPECT_EQ(read("out.txt"), listed());
}

TEST_P(WrittenCharacters, ALaunchThroughTheFileHandsOnTheName) {
  write_bytes("lines", "");  // made by the shell integration
  run({".LAUNCH (*" + command() + "*)"},
      {.env = {"QUORAL_TYPEAHEAD=" + (dir_ / "lines").string()}});
  EXPECT_EQ(read("lines"), command() + "\n");
}

TEST_P(WrittenCharacters, ALaunchThroughTheTerminalsInputHandsOnTheName) {
  if (!tiocsti_allowed())
    GTEST_SKIP() << "TIOCSTI is switched off on this kernel (dev.tty.legacy_tiocsti = 0)";
  write_bytes("written.ini", ".LAUNCH (*" + command() + "*)\n");
  // A shell stands for the one that started QUORAL: it reads the pushed line
  // as typed and runs it.
  const std::string script = "QUORAL written.ini 2>err.txt; IFS= read -r line; eval \"$line\"";
  Launch launch{
      .argv = {"bash", "--norc", "--noprofile", "-c", script}, .env = env(), .cwd = dir_.string()};
  launch.env.push_back("PATH=" BIN_DIR ":/usr/bin:/bin");
  launch.env.push_back("QUORAL_TYPEAHEAD");
  PtyTerminal term(launch);
  ASSERT_TRUE(term.started()) << term.error();
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  if (read("err.txt").find("could not be handed") != std::string::npos)
    GTEST_SKIP() << "the kernel refused TIOCSTI: " << read("err.txt");
  EXPECT_EQ(read("out.txt"), listed());
}

TEST_P(WrittenCharacters, RedirectedOutputKeepsTheName) {
  run({"name: " + GetParam().file, ".SHELL (*echo " + GetParam().file + "*)"},
      {.stdout_path = (dir_ / "stdout.txt").string()});
  EXPECT_EQ(read("stdout.txt"), "\r\nname: " + GetParam().file + "\r\n" + GetParam().file + "\n");
}

INSTANTIATE_TEST_SUITE_P(Names, WrittenCharacters, ::testing::ValuesIn(kNames),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace e2e

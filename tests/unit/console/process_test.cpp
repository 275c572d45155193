#include "console/programs/process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch_directory.h"

namespace console {
namespace {

namespace fs = std::filesystem;

// An environment block as environ has it, over copies of the entries.
class Environment {
 public:
  explicit Environment(std::vector<std::string> entries) : entries_(std::move(entries)) {
    // The loop goes by reference so that each pointer leads into the stored string. A copy of the
    // whole object would still point into the strings of the first one.
    for (std::string& e : entries_) pointers_.push_back(e.data());
    // The null ends the block, so an empty list of entries still gives a valid array of one
    // element.
    pointers_.push_back(nullptr);
  }
  char** data() { return pointers_.data(); }

 private:
  std::vector<std::string> entries_;
  std::vector<char*> pointers_;
};

struct ComspecCase {
  std::vector<std::string> environment;
  // Empty optional: no such entry. Empty string: an entry with nothing after the equals sign. The
  // next test depends on the difference.
  std::optional<std::string> comspec;
};

TEST(Comspec, TheEntryThatBeginsExactlyWithComspec) {
  const ComspecCase cases[] = {
      {{"PATH=/bin", "COMSPEC=/bin/sh"}, "/bin/sh"},
      {{"COMSPEC=/bin/dash", "COMSPEC=/bin/bash"}, "/bin/dash"},  // the first
      {{"COMSPEC="}, ""},
      {{"comspec=/bin/sh", "Comspec=/bin/sh"}, std::nullopt},  // upper case only
      {{"COMSPECX=/bin/sh", " COMSPEC=/bin/sh", "XCOMSPEC=/bin/sh"}, std::nullopt},
      {{"COMSPEC"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const ComspecCase& c : cases) {
    Environment environment(c.environment);
    EXPECT_EQ(comspec_of(environment.data()), c.comspec) << testing::PrintToString(c.environment);
  }
  EXPECT_EQ(comspec_of(nullptr), std::nullopt);
}

TEST(Comspec, TheSystemShellWhereTheEntryIsMissingNoneWhereItIsEmpty) {
  struct Case {
    std::vector<std::string> environment;
    std::optional<std::string> interpreter;
  };
  const Case cases[] = {
      {{"COMSPEC=/bin/dash"}, "/bin/dash"},
      {{"PATH=/bin"}, "/bin/sh"},
      {{"comspec=/bin/dash"}, "/bin/sh"},
      {{"COMSPEC="}, std::nullopt},
  };
  for (const Case& c : cases) {
    Environment environment(c.environment);
    EXPECT_EQ(command_interpreter(environment.data(), "ls"), c.interpreter)
        << testing::PrintToString(c.environment);
  }
  EXPECT_EQ(command_interpreter(nullptr, "ls"), "/bin/sh");
}

// An empty command text asks for an interactive interpreter: without
// COMSPEC, the user's own shell; a command line still runs under /bin/sh.
TEST(Comspec, AnInteractiveOneIsTheUsersOwnShellWithoutComspec) {
  struct Case {
    std::vector<std::string> environment;
    std::string command;
    std::optional<std::string> interpreter;
  };
  const Case cases[] = {
      {{"SHELL=/usr/bin/zsh"}, "", "/usr/bin/zsh"},
      {{"SHELL=/usr/bin/zsh"}, "ls", "/bin/sh"},
      {{"SHELL="}, "", "/bin/sh"},
      {{}, "", "/bin/sh"},
      {{"SHELL=/usr/bin/zsh", "COMSPEC=/bin/dash"}, "", "/bin/dash"},
      {{"SHELL=/usr/bin/zsh", "COMSPEC="}, "", std::nullopt},
  };
  for (const Case& c : cases) {
    Environment environment(c.environment);
    EXPECT_EQ(command_interpreter(environment.data(), c.command), c.interpreter)
        << testing::PrintToString(c.environment) << " " << c.command;
  }
}

TEST(Comspec, InterpreterArguments) {
  using Args = std::vector<std::string>;
  EXPECT_EQ(interpreter_arguments("/bin/sh", "echo a b"), (Args{"/bin/sh", "-c", "echo a b"}));
  EXPECT_EQ(interpreter_arguments("/bin/sh", ""), (Args{"/bin/sh"}));  // interactive
  const std::string long_text(1000, 'x');                              // no length limit
  EXPECT_EQ(interpreter_arguments("/bin/sh", long_text)[2], long_text);
}

class RunAndWait : public ::testing::Test {
 protected:
  test_support::ScratchDirectory scratch_{"run-and-wait"};
  // Initialised from scratch_, which must therefore stay declared above it.
  const fs::path dir_ = scratch_.path();
};

TEST_F(RunAndWait, WaitsForTheChildWhichTheBreakKeyReachesAlone) {
  const fs::path mark = dir_ / "mark";
  const std::string to_mark = " >> '" + mark.string() + "'";
  // The child interrupts its parent, as a Ctrl+C reaches the whole group:
  // the parent lives and goes on waiting; in the child SIGINT has its
  // default action and ends it.
  run_and_wait({"/bin/sh", "-c",
                "kill -INT $PPID; sleep 0.1; echo waited" + to_mark + "; kill -INT $$; echo lived" +
                    to_mark});
  // Read with no pause after the return: "waited" is written only after the child's sleep, so
  // returning early would miss it. A second line, "lived", would mean that the child ignored
  // SIGINT.
  EXPECT_EQ(test_support::file_contents(mark), "waited\n");
}

TEST_F(RunAndWait, AProgramThatCannotStartReturnsAtOnce) {
  run_and_wait({(dir_ / "no-such-interpreter").string(), "-c", "true"});
  run_and_wait({""});
  // Nothing is compared; the test passes by getting here, with neither call hanging or ending the
  // process.
  SUCCEED();
}

}  // namespace
}  // namespace console

// The checker as a whole program: its options, its exit status, files that
// cannot be read, and the order of the report over several files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker_run.h"

namespace checker_test {
namespace {

const std::string kClean = crlf({".CLS", "Hello", ".END"});
const std::string kWarning = crlf({".COLOR 40", ".END"});
const std::string kError = crlf({".GOTO:NOWHERE"});

struct StatusCase {
  std::vector<std::string> options;  // before the file
  // Points at one of the constants above, which outlive the table; it is dereferenced unchecked,
  // so it must not be null.
  const std::string* file;           // its bytes
  int status;
};

TEST(CheckerProgram, ExitStatusFollowsTheWorstFinding) {
  // The second row of cases repeats the first with --werror: only the warning's status moves, from
  // 1 to 2.
  const StatusCase cases[] = {
      {{}, &kClean, 0},           {{}, &kWarning, 1},           {{}, &kError, 2},
      {{"--werror"}, &kClean, 0}, {{"--werror"}, &kWarning, 2}, {{"--werror"}, &kError, 2},
  };
  for (const StatusCase& c : cases) {
    const Checked checked = check_file(*c.file, c.options);
    EXPECT_EQ(checked.status, c.status) << checked.output;
  }
}

// The whole report is compared, so a second finding would fail too. Only the severity word
// changes; the message stays the warning's.
TEST(CheckerProgram, WerrorReportsWarningsAsErrors) {
  EXPECT_EQ(
      check_file(kWarning, {"--werror"}).report,
      std::vector<std::string>{
          "1: error: .COLOR foreground 40 is outside 0 to 31: the colours stay as they were"});
}

TEST(CheckerProgram, FilesInTheOrderGivenEachSortedByLine) {
  CommandFile first(crlf({".FOO", ".GOTO:X", ".LOCATE 99,1", ".LABEL:X"}), "a.ini");
  CommandFile second(kWarning, "b.ini");
  console::TestConsole t;
  // b.ini goes first, so a report sorted by file name would fail.
  run_checker(t, {second.path(), first.path()});
  const std::string b = second.path(), a = first.path();
  EXPECT_EQ(
      t.output(),
      b + ":1: warning: .COLOR foreground 40 is outside 0 to 31: the colours stay as they were\n" +
          a + ":1: error: unknown command \".FOO\": no command has this key\n" + a +
          ":3: warning: .LOCATE row 99 is outside 0 to 25: the line does nothing\n" + a +
          ":3: warning: no run reaches this line: it follows the jump on line 2 with no label "
          "between\n");
}

// On standard error, so that a report piped into an editor holds findings
// only; a directory (a glob's match) is passed over, not an error.
TEST(CheckerProgram, FilesThatCannotBeReadAreErrorsOnStandardError) {
  CommandFile file(kClean, "check.ini");
  const std::string missing = file.dir() + "/missing.ini";
  const std::string pattern = file.dir() + "/*.ini";  // finds check.ini, which QUORAL never opens
  console::TestConsole t;
  EXPECT_EQ(run_checker(t, {missing, pattern, "/dev/null", file.path()}).code, 2);
  EXPECT_EQ(t.output(), "");
  EXPECT_EQ(t.backend().errors,
            missing + ": error: no such file\n" + pattern +
                ": error: a name with \"*\" or \"?\": QUORAL never opens it\n" +
                "/dev/null: error: is not a regular file, so not a command file\n");
}

TEST(CheckerProgram, ADirectoryIsSkippedWithANote) {
  CommandFile file(kWarning, "check.ini");
  console::TestConsole t;
  EXPECT_EQ(run_checker(t, {file.dir(), file.path()}).code, 1);  // the file's warning alone
  EXPECT_EQ(t.backend().errors, file.dir() + ": note: is a directory: skipped\n");
  EXPECT_EQ(t.output().rfind(file.path() + ":1: warning: ", 0), 0u) << t.output();
}

TEST(CheckerProgram, FindsTheFileAsQuoralDoes) {
  CommandFile file(kWarning, "menu.ini");
  console::TestConsole t;
  EXPECT_EQ(run_checker(t, {file.dir() + "/MENU.INI"}).code, 1);  // letter case aside
  // The report must begin with the name as it is on disk, not as it was asked for.
  EXPECT_EQ(t.output().rfind(file.path() + ":1: warning: ", 0), 0u) << t.output();
}

TEST(CheckerProgram, HelpVersionAndUnknownOptions) {
  console::TestConsole help;
  EXPECT_EQ(run_checker(help, {"--help"}).code, 0);
  EXPECT_NE(help.output().find("Usage:  QUORAL-CHECK [--werror] [--pc] [file...]"),
            std::string::npos);
  console::TestConsole version;
  // Status 0 and the exact output show that the missing file is not reported once --version is
  // given.
  EXPECT_EQ(run_checker(version, {"--version", "no-such-file"}).code, 0);
  EXPECT_EQ(version.output(), "QUORAL-CHECK " QUORAL_VERSION "\n");
  console::TestConsole wrong;
  // The message goes to the error stream alone, and the missing file gets no message of its own.
  EXPECT_EQ(run_checker(wrong, {"--werrors", "no-such-file"}).code, 2);
  EXPECT_EQ(wrong.output(), "");
  EXPECT_EQ(wrong.backend().errors,
            "QUORAL-CHECK: unknown option \"--werrors\"; \"QUORAL-CHECK --help\" lists the "
            "options\n");
}

TEST(CheckerProgram, WithoutAFileChecksQuoralIniHere) {
  CommandFile file(kError, "QUORAL.INI");
  // The working directory belongs to the whole process, so it is put back before the results are
  // checked.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(file.dir());
  console::TestConsole t;
  const int code = run_checker(t, {}).code;
  std::filesystem::current_path(before);
  EXPECT_EQ(code, 2);
  // With no argument the report uses the bare name, without a directory.
  EXPECT_EQ(t.output().rfind("QUORAL.INI:1: error: ", 0), 0u) << t.output();
}

}  // namespace
}  // namespace checker_test

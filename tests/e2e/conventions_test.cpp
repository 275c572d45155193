// What every Linux command-line tool answers, asked of the four programs as
// a script asks them: no terminal, no input, standard output and error kept
// apart. One table: the program, its arguments, and what it must give.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/program_output.h"
#include "support/scratch_directory.h"

namespace e2e {
namespace {

const std::string kBin = BIN_DIR;

// The PC's usage text, as QUORAL writes it for a command file not found.
const std::string kUsageText =
    "QUORAL 1.0 - menu and script interpreter\r\n\r\nSyntax:  QUORAL filename\r\n"
    "where filename is name of command file.\r\n\r\nDefault filename is QUORAL.INI.\r\n";

struct Convention {
  const char* name;
  const char* program;
  std::vector<std::string> args;
  int code;              // the exit status
  std::string output;    // standard output starts with it ("" for any)
  std::string contains;  // and holds it ("" for any)
  std::string errors;    // standard error, exactly
};

void PrintTo(const Convention& c, std::ostream* out) {
  *out << c.name;
}

// A command file named like an option, written as a path, is a file.
constexpr const char* kOptionNamedFile = "--help";
constexpr const char* kFileText = "ran as a command file";

const Convention kConventions[] = {
    {"QuoralHelp", "QUORAL", {"--help"}, 0, "QUORAL 1.0 - menu", "QUORAL --version", ""},
    {"QuoralH", "QUORAL", {"-h"}, 0, "QUORAL 1.0 - menu", "QUORAL --version", ""},
    {"QuoralVersion", "QUORAL", {"--version"}, 0, "QUORAL " QUORAL_VERSION "\n", "", ""},
    {"QuoralFileNamedHelp", "QUORAL", {"./--help"}, 0, "", kFileText, ""},
    {"QuoralNotFound",
     "QUORAL",
     {"nosuch.ini"},
     0,
     kUsageText,
     "",
     "QUORAL: no command file \"nosuch.ini\"\n"},
    {"QuoralDefaultNotFound",
     "QUORAL",
     {},
     0,
     kUsageText,
     "",
     "QUORAL: no command file \"QUORAL.INI\"\n"},
    {"VeltisHelp", "VELTIS", {"--help"}, 0, "VELTIS " QUORAL_VERSION " - ", "--version", ""},
    {"VeltisH", "VELTIS", {"-h"}, 0, "VELTIS " QUORAL_VERSION " - ", "--version", ""},
    {"VeltisVersion", "VELTIS", {"--version"}, 0, "VELTIS " QUORAL_VERSION "\n", "", ""},
    {"CheckHelp", "QUORAL-CHECK", {"--help"}, 0, "QUORAL-CHECK " QUORAL_VERSION " - ", "--pc", ""},
    {"CheckH", "QUORAL-CHECK", {"-h"}, 0, "QUORAL-CHECK " QUORAL_VERSION " - ", "--pc", ""},
    {"CheckVersion", "QUORAL-CHECK", {"--version"}, 0, "QUORAL-CHECK " QUORAL_VERSION "\n", "", ""},
    {"CheckFileNamedHelp", "QUORAL-CHECK", {"./--help"}, 0, "", "", ""},
    {"CheckNotFound",
     "QUORAL-CHECK",
     {"nosuch.ini"},
     2,
     "",
     "",
     "nosuch.ini: error: no such file\n"},
    {"CheckWrongOption",
     "QUORAL-CHECK",
     {"--nosuch"},
     2,
     "",
     "",
     "QUORAL-CHECK: unknown option \"--nosuch\"; \"QUORAL-CHECK --help\" lists the options\n"},
    {"SnapHelp", "QUORAL-SNAP", {"--help"}, 0, "QUORAL-SNAP " QUORAL_VERSION " - ", "--keys", ""},
    {"SnapH", "QUORAL-SNAP", {"-h"}, 0, "QUORAL-SNAP " QUORAL_VERSION " - ", "--keys", ""},
    {"SnapVersion", "QUORAL-SNAP", {"--version"}, 0, "QUORAL-SNAP " QUORAL_VERSION "\n", "", ""},
    {"SnapFileNamedHelp",
     "QUORAL-SNAP",
     {"./--help"},
     0,
     "",
     "",
     "./--help: ended by running past the last line, exit code 0\n"},
    {"SnapNotFound", "QUORAL-SNAP", {"nosuch.ini"}, 2, "", "", "nosuch.ini: error: no such file\n"},
};

class Conventions : public ::testing::TestWithParam<Convention> {
 protected:
  test_support::ScratchDirectory scratch_{"quoral-conventions"};
};

TEST_P(Conventions, AsALinuxToolAnswers) {
  const Convention& c = GetParam();
  std::ofstream(scratch_.path() / kOptionNamedFile, std::ios::binary) << kFileText << "\r\n";
  const test_support::ProgramOutput run =
      test_support::run_program(kBin + "/" + c.program, c.args, scratch_.path());
  EXPECT_EQ(run.exit_code, c.code) << run.output << run.errors;
  EXPECT_TRUE(run.output.starts_with(c.output)) << run.output;
  EXPECT_NE(run.output.find(c.contains), std::string::npos) << run.output;
  EXPECT_EQ(run.errors, c.errors);
}

INSTANTIATE_TEST_SUITE_P(FourPrograms, Conventions, ::testing::ValuesIn(kConventions),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// "-" is standard input, reported as compilers name it; a directory that a
// glob matched is a note, not an error of the run.
TEST(ConventionsCheck, ReadsStandardInputAndSkipsADirectory) {
  const test_support::ScratchDirectory scratch_("quoral-conventions");
  const std::filesystem::path input = scratch_.path() / "input.ini";
  std::ofstream(input, std::ios::binary) << ".COLOR 40\r\n.END\r\n";
  std::filesystem::create_directory(scratch_.path() / "sub");
  test_support::ProgramRun run;
  run.program = kBin + "/QUORAL-CHECK";
  run.args = {"sub", "-"};
  run.cwd = scratch_.path();
  run.input = input.string();
  const test_support::ProgramOutput checked = test_support::run_program(run);
  EXPECT_EQ(checked.exit_code, 1) << checked.output << checked.errors;
  EXPECT_TRUE(checked.output.starts_with("<stdin>:1: warning: .COLOR foreground 40"))
      << checked.output;
  EXPECT_EQ(checked.errors, "sub: note: is a directory: skipped\n");
}

// -h is --help, word for word, in every program.
TEST(ConventionsShort, HIsHelp) {
  for (const char* program : {"QUORAL", "VELTIS", "QUORAL-CHECK", "QUORAL-SNAP"}) {
    const auto help = test_support::run_program(kBin + "/" + program, {"--help"});
    const auto h = test_support::run_program(kBin + "/" + program, {"-h"});
    EXPECT_EQ(help.output, h.output) << program;
  }
}

}  // namespace
}  // namespace e2e

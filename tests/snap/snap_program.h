#pragma once
// QUORAL-SNAP run as a user runs it, in a session of its own with no
// terminal and no input, its standard output and error kept.

#include <filesystem>
#include <string>
#include <vector>

#include "support/program_output.h"

namespace snap_test {

inline const std::string kSnap = BIN_DIR "/QUORAL-SNAP";
inline const std::string kCheck = BIN_DIR "/QUORAL-CHECK";
inline const std::filesystem::path kExamples = SOURCE_DIR "/examples";

using SnapRun = test_support::ProgramOutput;

// The program with these arguments in the directory cwd; its environment
// without COLORTERM and NO_COLOR, so that the ANSI colours are the
// terminal's 16. The program is QUORAL-SNAP, or QUORAL-CHECK.
inline SnapRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                           const std::filesystem::path& cwd = kExamples) {
  test_support::ProgramRun run;
  run.program = program;
  run.args = arguments;
  run.cwd = cwd;
  run.drop_env = {"COLORTERM=", "NO_COLOR="};
  return test_support::run_program(run);
}

inline SnapRun run_snap(const std::vector<std::string>& arguments,
                        const std::filesystem::path& cwd = kExamples) {
  return run_program(kSnap, arguments, cwd);
}

}  // namespace snap_test

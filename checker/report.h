#pragma once
// The report: one line a finding, "FILE:LINE: error|warning: message", as
// editors and build tools read them, and the exit status it gives.

#include <string>
#include <string_view>

#include "checker/findings.h"

namespace quoral::check {

inline constexpr int kClean = 0;  // no findings
inline constexpr int kWarningsOnly = 1;
inline constexpr int kErrors = 2;  // errors, or warnings under --werror; also a file not read

struct Report {
  bool werror = false;  // warnings count as errors
  std::string text;     // the findings so far, for standard output
  std::string notes;    // files not read or skipped, for standard error
  int status = kClean;  // the worst so far
};

// The file's findings, sorted by line (those of one line in the order found).
void add_file_findings(Report& report, std::string_view file, Findings findings);
// A file that could not be checked at all.
void add_file_error(Report& report, std::string_view file, std::string_view message);
// An operand passed over on purpose (a directory that a glob matched): no
// error, so that the run's status stays that of the files checked.
void add_file_note(Report& report, std::string_view file, std::string_view message);

}  // namespace quoral::check

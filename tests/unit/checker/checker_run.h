#pragma once
// Runs QUORAL-CHECK on the test console over command files written into
// fresh temporary directories.

#include <string>
#include <string_view>
#include <vector>

#include "../interpreter/command_file.h"
#include "checker/checker.h"
#include "console/test_console.h"

namespace checker_test {

using quoral_test::CommandFile;
using quoral_test::crlf;

inline console::ProgramEnd run_checker(console::TestConsole& t,
                                       const std::vector<std::string>& arguments) {
  return t.run([&](console::Console& con) { quoral::check::run(con, arguments); });
}

// The report's lines with "path:" taken off the front of each.
inline std::vector<std::string> report_lines(std::string_view report, const std::string& path) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < report.size();) {
    size_t end = report.find('\n', start);
    std::string line(report.substr(start, end - start));
    if (line.rfind(path + ":", 0) == 0) line.erase(0, path.size() + 1);
    lines.push_back(line);
    start = end == std::string_view::npos ? report.size() : end + 1;
  }
  return lines;
}

// One command file, named check.ini, checked with these options before it.
struct Checked {
  std::string output;               // the report as written
  std::vector<std::string> report;  // its lines with the path taken off
  int status;                       // the exit status
};
inline Checked check_file(std::string_view bytes, std::vector<std::string> options = {},
                          const code_pages::CodePage& page = code_pages::standard()) {
  CommandFile file(bytes, "check.ini");
  options.push_back(file.path());
  console::TestConsole t(page);
  const int status = run_checker(t, options).code;
  return {t.output(), report_lines(t.output(), file.path()), status};
}

}  // namespace checker_test

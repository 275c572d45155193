#include "checker/checker.h"

#include <new>

#include "checker/check_script.h"
#include "checker/command_line.h"
#include "checker/finding_text.h"
#include "checker/message_text.h"
#include "checker/output_written.h"
#include "checker/report.h"
#include "interpreter/loading/command_file_loading.h"
#include "interpreter/loading/command_file_search.h"

namespace quoral::check {

namespace {

constexpr std::string_view kUsage =
    "QUORAL-CHECK " QUORAL_VERSION
    " - checker for QUORAL command files\n"
    "\n"
    "Usage:  QUORAL-CHECK [--werror] [--pc] [file...]\n"
    "Reads each command file as QUORAL loads it and reports its mistakes as\n"
    "FILE:LINE: error|warning: message. Without a file it checks QUORAL.INI.\n"
    "\n"
    "  --werror   count warnings as errors\n"
    "  --pc       also report what the PC's limits refuse: will the file run there too?\n"
    "  --help     show this text and end\n"
    "  --version  show the version and end\n"
    "\n"
    "Exit status: 0 no findings, 1 warnings only, 2 errors or a file not read.\n";

constexpr std::string_view kVersion = "QUORAL-CHECK " QUORAL_VERSION "\n";

// Why the search found no command file by that name: only a regular file
// is one.
std::string_view why_not_found(const std::string& name) {
  if (is_directory(name)) return "is a directory, not a command file";
  if (exists(name)) return "is not a regular file, so not a command file";
  return "no such file";
}

constexpr size_t kPcNameMax = 64;  // the PC's command-file name

// Drops the findings that hold only for the PC, unless asked for.
Findings for_platform(Findings findings, bool pc) {
  if (!pc) std::erase_if(findings, [](const Finding& f) { return pc_only(f.kind); });
  return findings;
}

// Finds, reads and cuts the file as QUORAL's startup does, its text in the
// code page.
void check_file_named(Report& report, const std::string& name, const code_pages::CodePage& page,
                      bool pc) {
  std::optional<std::string> found = find_command_file(name);
  if (!found) return add_file_error(report, name, why_not_found(name));
  if (has_wildcards(name))
    return add_file_error(report, name, "a name with \"*\" or \"?\": QUORAL never opens it");
  try {
    std::optional<ByteBuffer> bytes = read_command_file_bytes(*found);
    if (!bytes) return add_file_error(report, *found, "cannot be opened for reading");
    const Script script = read_script(std::move(*bytes), page);
    Findings findings = check_script(script);
    show_in_utf8(findings, page);
    if (name.size() > kPcNameMax)
      add_finding(findings, Kind::kNameTooLong, 1, {std::to_string(name.size())});
    add_file_findings(report, *found, for_platform(std::move(findings), pc));
  } catch (const std::bad_alloc&) {
    add_file_error(report, *found, "is too large to load in the memory at hand");
  }
}

}  // namespace

void run(console::Console& con, const std::vector<std::string>& arguments) {
  const Options options = read_command_line(arguments);
  if (options.wrong) {
    con.report_error("QUORAL-CHECK: unknown option \"" + linux_text_shown(*options.wrong) +
                     "\"; \"QUORAL-CHECK --help\" lists the options\n");
    con.exit_with_code(kErrors);
  }
  if (options.help || options.version) {
    con.report_output(options.help ? kUsage : kVersion);
    con.exit_with_code(kClean);
  }
  Report report;
  report.werror = options.werror;
  for (const std::string& name : options.files)
    check_file_named(report, name, con.code_page(), options.pc);
  write_or_end(con, report.text, "QUORAL-CHECK", "the findings", kErrors);
  con.exit_with_code(report.status);
}

}  // namespace quoral::check

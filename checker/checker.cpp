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
    "FILE:LINE: error|warning: message. Without a file it checks QUORAL.INI;\n"
    "the file \"-\" is standard input, reported as <stdin>. Files that cannot be\n"
    "read are reported on standard error; a directory is skipped with a note.\n"
    "\n"
    "  --werror     count warnings as errors\n"
    "  --pc         also report what the PC's limits refuse: will the file run there too?\n"
    "  --help, -h   show this text and end\n"
    "  --version    show the version and end\n"
    "\n"
    "Exit status: 0 no findings, 1 warnings only, 2 errors or a file not read.\n";

constexpr std::string_view kVersion = "QUORAL-CHECK " QUORAL_VERSION "\n";

// Why the search found no command file by that name: only a regular file
// is one.
std::string_view why_not_found(const std::string& name) {
  if (exists(name)) return "is not a regular file, so not a command file";
  return "no such file";
}

constexpr std::string_view kStandardInput = "-";
constexpr std::string_view kStandardInputName = "<stdin>";  // as compilers name it in reports

constexpr size_t kPcNameMax = 64;  // the PC's command-file name

// Drops the findings that hold only for the PC, unless asked for.
Findings for_platform(Findings findings, bool pc) {
  if (!pc) std::erase_if(findings, [](const Finding& f) { return pc_only(f.kind); });
  return findings;
}

// Reads and cuts the file at path as QUORAL's loader does, its text in the
// code page; name is what the report calls it and the name QUORAL would be
// given (none for standard input).
void check_file_at(Report& report, const std::string& path, std::string_view name,
                   std::optional<size_t> name_length, const code_pages::CodePage& page, bool pc) {
  try {
    std::optional<ByteBuffer> bytes = read_command_file_bytes(path);
    if (!bytes) return add_file_error(report, name, "cannot be opened for reading");
    const Script script = read_script(std::move(*bytes), page);
    Findings findings = check_script(script);
    show_in_utf8(findings, page);
    if (name_length && *name_length > kPcNameMax)
      add_finding(findings, Kind::kNameTooLong, 1, {std::to_string(*name_length)});
    add_file_findings(report, name, for_platform(std::move(findings), pc));
  } catch (const std::bad_alloc&) {
    add_file_error(report, name, "is too large to load in the memory at hand");
  }
}

// Finds the file as QUORAL's startup does, then checks it.
void check_file_named(Report& report, const std::string& name, const code_pages::CodePage& page,
                      bool pc) {
  if (name == kStandardInput)
    return check_file_at(report, "/dev/stdin", kStandardInputName, std::nullopt, page, pc);
  if (is_directory(name)) return add_file_note(report, name, "is a directory: skipped");
  std::optional<std::string> found = find_command_file(name);
  if (!found) return add_file_error(report, name, why_not_found(name));
  if (has_wildcards(name))
    return add_file_error(report, name, "a name with \"*\" or \"?\": QUORAL never opens it");
  check_file_at(report, *found, *found, name.size(), page, pc);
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
  con.report_error(report.notes);
  con.exit_with_code(report.status);
}

}  // namespace quoral::check

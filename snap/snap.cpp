#include "snap/snap.h"

#include <cstdlib>
#include <variant>

#include "checker/message_text.h"
#include "checker/output_written.h"
#include "interpreter/loading/command_file_loading.h"
#include "interpreter/loading/command_file_search.h"
#include "snap/command_line.h"
#include "snap/formats.h"
#include "snap/key_names.h"
#include "snap/snapshot_run.h"

namespace snap {

namespace {

constexpr std::string_view kUsage =
    "QUORAL-SNAP " QUORAL_VERSION
    " - the screen of a QUORAL command file, without a terminal\n"
    "\n"
    "Usage:  QUORAL-SNAP [options] FILE [--veltis ARGS...]\n"
    "        QUORAL-SNAP [options] --veltis ARGS...\n"
    "Runs the command file as QUORAL would on an 80 x 25 screen in memory, types\n"
    "the keys, and writes the screen where it waits once the keys are used up\n"
    "(or where it ends).\n"
    "\n"
    "  --keys TEXT      the keys to type: characters, and {Enter} {Esc} {Tab}\n"
    "                   {Backspace} {Space} {F1}..{F12} {Up} {Down} {Left} {Right}\n"
    "                   {Home} {End} {PgUp} {PgDn} {Ins} {Del}, with Shift+ Ctrl+\n"
    "                   Alt+ ({Ctrl+@}, {Ctrl+2} and {Ctrl+Space} are the PC's 0,3);\n"
    "                   {{ for a brace\n"
    "  --format NAME    text (the default), ansi, svg or html\n"
    "  --trim           text without the blanks that end its lines\n"
    "  --every-wait     the screen at every wait for a key, each headed by its line\n"
    "  --run-shell      run .SHELL commands (else they are only reported)\n"
    "  --max-steps N    stop a run that neither waits nor ends after N steps\n"
    "                   (1000000), exit status 3\n"
    "  --veltis ARGS    then VELTIS's notice for the command line ARGS, over the\n"
    "                   screen the command file left (an empty one without FILE)\n"
    "  --help, -h       show this text and end\n"
    "  --version        show the version and end\n"
    "\n"
    "Exit status: QUORAL's for the run (0 where it waits); 2 for a wrong command\n"
    "line, a file that cannot be read or a snapshot that cannot be written; 3 for\n"
    "a run stopped as a loop.\n";

constexpr std::string_view kVersion = "QUORAL-SNAP " QUORAL_VERSION "\n";

[[noreturn]] void refuse(console::Console& con, const std::string& message) {
  con.report_error("QUORAL-SNAP: " + quoral::linux_text_shown(message) + "\n");
  con.exit_with_code(kUsageError);
}

// Why the file is no command file that QUORAL would run; empty when it is.
std::string why_not_runnable(const std::string& name) {
  const std::optional<std::string> found = quoral::find_command_file(name);
  if (!found) {
    // Asked before exists, so that a directory gets its own message and not the one for other
    // things that are no regular file.
    if (quoral::is_directory(name)) return "is a directory, not a command file";
    return quoral::exists(name) ? "is not a regular file, so not a command file" : "no such file";
  }
  if (quoral::has_wildcards(name)) return "a name with \"*\" or \"?\": QUORAL never opens it";
  // Read only to learn whether it can be; the text is dropped. The run reads the file again and
  // takes a failed read as an empty file, so the failure has to be caught here.
  if (!quoral::read_command_file(*found)) return "cannot be opened for reading";
  return "";
}

std::string formatted(const Options& options, const std::vector<Frame>& frames) {
  const bool headed = options.every_wait;
  switch (options.format) {
    case Format::kAnsi:
      // The only case here that looks at the environment.
      return ansi_format(
          frames, headed,
          console::colour_mode_from(std::getenv("COLORTERM"), std::getenv("NO_COLOR")));
    case Format::kSvg:
      return svg_format(frames, headed);
    case Format::kHtml:
      return html_format(frames, headed);
    case Format::kText:
      break;
  }
  // Text is reached by leaving the switch, and is the only format that gets trim.
  return text_format(frames, headed, options.trim);
}

}  // namespace

void run(console::Console& con, const std::vector<std::string>& arguments) {
  const Options options = read_command_line(arguments);
  if (options.wrong) refuse(con, *options.wrong + "; \"QUORAL-SNAP --help\" lists the options");
  if (options.help || options.version) {
    quoral::write_or_end(con, options.help ? kUsage : kVersion, "QUORAL-SNAP", "the text",
                         kUsageError);
    con.exit_with_code(0);
  }
  auto keys = parse_keys(options.keys, con.code_page());
  if (const auto* error = std::get_if<KeyTextError>(&keys))
    refuse(con, "--keys, character " + std::to_string(error->position) + ": " + error->message);
  if (options.file) {
    const std::string why = why_not_runnable(*options.file);
    if (!why.empty()) {  // as QUORAL-CHECK reports a file it cannot check
      con.report_error(quoral::linux_text_shown(*options.file) + ": error: " + why + "\n");
      con.exit_with_code(kUsageError);
    }
  }
  RunRequest request;
  request.page = con.code_page();
  request.file = options.file;
  request.keys = std::get<std::vector<console::KeyCode>>(std::move(keys));
  request.every_wait = options.every_wait;
  request.run_shell = options.run_shell;
  request.max_steps = options.max_steps;
  request.veltis = options.veltis;
  RunResult result = snapshot_run(request);
  if (!options.every_wait) result.frames.erase(result.frames.begin(), result.frames.end() - 1);
  const int error = con.report_output(formatted(options, result.frames));
  con.report_error(result.messages);
  if (error != 0) quoral::end_unwritten(con, error, "QUORAL-SNAP", "the snapshot", kUsageError);
  con.exit_with_code(result.exit_code);
}

}  // namespace snap

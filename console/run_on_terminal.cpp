#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "console/code_page.h"
#include "console/console.h"
#include "console/end_guard.h"
#include "console/terminal.h"

namespace console {

namespace {

// The code page that QUORAL_CODEPAGE chooses; a value that names none is
// said on standard error, before the terminal is taken.
CodePage chosen_code_page() {
  const code_page::Choice choice =
      code_page::chosen(std::getenv(code_page::kVariable), program_invocation_short_name);
  if (!choice.complaint.empty()) [[maybe_unused]]
    const ssize_t written = write(STDERR_FILENO, choice.complaint.data(), choice.complaint.size());
  return choice.page;
}

}  // namespace

// The one place where a program on the terminal ends.
void run_on_terminal(const std::function<void(Console&)>& program) {
  const CodePage page = chosen_code_page();
  TerminalBackend backend(page);
  Console con(backend, page);
  ProgramEnd end;
  try {
    program(con);
    con.flush();
  } catch (const ProgramEnd& ended) {
    end = ended;
  } catch (...) {
    backend.end(con.screen());
    throw;  // on to std::terminate, which reports it
  }
  backend.end(con.screen());
  if (end.by_break) end_guard::die_by(SIGINT);
  std::exit(end.code & 0xFF);
}

}  // namespace console

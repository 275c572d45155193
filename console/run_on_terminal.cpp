#include "console/run_on_terminal.h"

#include <signal.h>

#include <cstdlib>

#include "console/chosen_code_page.h"
#include "console/terminal.h"
#include "console/terminal/end_guard.h"

namespace console {

// The one place where a program on the terminal ends.
void run_on_terminal(const std::function<void(Console&)>& program) {
  const code_pages::CodePage page = chosen_code_page();
  TerminalBackend backend(page);
  Console con(backend, page);
  ProgramEnd end;
  try {
    program(con);
    con.flush_at_end();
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

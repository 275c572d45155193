/*
 * Passes the variable's value and the program's short name to the chooser, and writes any
 * complaint to descriptor 2.
 */
#include "console/chosen_code_page.h"

#include <errno.h>

#include <cstdlib>

#include "console/tty_io.h"

namespace console {

CodePage chosen_code_page() {
  const code_page::Choice choice =
      code_page::chosen(std::getenv(code_page::kVariable), program_invocation_short_name);
  if (!choice.complaint.empty()) tty_io::write_all(2, choice.complaint);
  return choice.page;
}

}  // namespace console

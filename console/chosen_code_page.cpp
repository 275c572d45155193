#include "console/chosen_code_page.h"

#include <errno.h>

#include <cstdlib>

#include "console/terminal/tty_io.h"

namespace console {

code_pages::CodePage chosen_code_page() {
  const code_pages::Choice choice =
      code_pages::chosen(std::getenv(code_pages::kVariable), program_invocation_short_name);
  if (!choice.complaint.empty()) tty_io::write_all(2, choice.complaint);
  return choice.page;
}

}  // namespace console

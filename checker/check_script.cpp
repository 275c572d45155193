// Every check over one script.
#include "checker/checks.h"

namespace quoral::check {

Findings check_script(Script& script) {
  Findings findings;
  check_file(script, findings);
  check_encoding(script, findings);
  check_commands(script, findings);
  check_menus(script, findings);
  check_labels(script, findings);
  check_reach(script, findings);
  return findings;
}

}  // namespace quoral::check

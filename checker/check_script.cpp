#include "checker/check_script.h"

#include "checker/command_checks.h"
#include "checker/encoding_checks.h"
#include "checker/file_checks.h"
#include "checker/label_checks.h"
#include "checker/menu_checks.h"
#include "checker/reach_checks.h"
#include "checker/text_checks.h"

namespace quoral::check {

Findings check_script(const Script& script) {
  Findings findings;
  check_file(script, findings);
  check_encoding(script, findings);
  check_commands(script, findings);
  check_text_lines(script, findings);
  check_menus(script, findings);
  check_labels(script, findings);
  check_reach(script, findings);
  return findings;
}

}  // namespace quoral::check

// Provisional stand-ins for the commands of the menu, screen and program
// areas, so that QUORAL links until those areas land. Delete this file then.
#include "interpreter/quoral.h"

namespace quoral {

void menu_command(State& s) {
  s.no_branch = true;  // as a menu that failed: the run goes on, no branch
}

}  // namespace quoral

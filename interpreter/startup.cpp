// Provisional until startup and loading are written.
#include "interpreter/quoral.h"

namespace quoral {

void run(console::Console& con, std::string_view) {
  con.exit_with_code(0);
}

}  // namespace quoral

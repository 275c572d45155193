// Provisional until the notice is written.
#include "notice/veltis.h"

namespace veltis {

void run(console::Console& con, std::string_view) {
  con.exit_with_code(0);
}

}  // namespace veltis

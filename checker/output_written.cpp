#include "checker/output_written.h"

#include <cstring>
#include <string>

namespace quoral {

void end_unwritten(console::Console& con, int error, std::string_view program,
                   std::string_view what, int status) {
  con.report_error(std::string(program) + ": cannot write " + std::string(what) +
                   " to standard output: " + std::strerror(error) + "\n");
  con.exit_with_code(status);
}

void write_or_end(console::Console& con, std::string_view text, std::string_view program,
                  std::string_view what, int status) {
  if (const int error = con.report_output(text)) end_unwritten(con, error, program, what, status);
}

}  // namespace quoral

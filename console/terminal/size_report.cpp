#include "console/terminal/size_report.h"

#include "console/terminal/control_sequences.h"

namespace console {

namespace {

// Further than any terminal reaches: the move stops at its last row and
// column.
constexpr int kFarCorner = 999;

}  // namespace

std::string size_request() {
  std::string out(control::kSaveCursor);
  control::append_cursor_position(out, kFarCorner, kFarCorner);
  out += control::kReportCursor;
  out += control::kRestoreCursor;
  return out;
}

}  // namespace console

#include "console/terminal/cursor_query.h"

#include "console/terminal/control_sequences.h"
#include "console/terminal/cursor_report.h"
#include "console/terminal/tty_io.h"

namespace console {

std::optional<CursorPosition> query_cursor(int fd, std::string& typed, int timeout_ms,
                                           bool* still_due) {
  if (still_due != nullptr) *still_due = false;
  std::string requests(control::kReportCursor);
  requests += control::kDeviceAttributes;  // answered after the report: the end of the answers
  if (!tty_io::write_all(fd, requests)) return std::nullopt;
  const int64_t deadline = tty_io::now_ms() + timeout_ms;
  std::string got;
  for (;;) {
    const CursorReport report = read_cursor_report(got);
    if (report.answered) {
      typed += report.typed;
      if (!report.has_position) return std::nullopt;
      return CursorPosition{report.row, report.col};
    }
    const int64_t left = deadline - tty_io::now_ms();
    if (left <= 0 || !tty_io::wait_readable(fd, static_cast<int>(left))) break;
    if (tty_io::read_waiting(fd, got) < 0) break;
  }
  typed += got;
  if (still_due != nullptr) *still_due = true;
  return std::nullopt;
}

}  // namespace console

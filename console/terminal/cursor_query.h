#pragma once
// Asking the terminal where its cursor stands: the position report and the
// device-attributes sentinel sent, the answers read for a short time. The
// bytes of the answers are told apart from typed keys by cursor_report.h.

#include <optional>
#include <string>

namespace console {

struct CursorPosition {
  int row;  // from 1
  int col;  // from 1
};

// How long the terminal is given to answer. A local terminal answers in a
// few milliseconds; this leaves room for a slow remote link.
inline constexpr int kCursorQueryTimeoutMs = 500;

// Sends the requests on fd and reads its answers until the attributes reply
// comes or the timeout passes. Every byte that is not part of the answers
// (keys typed meanwhile; all bytes read, when no answer came) is appended to
// typed. Empty when no position came in time. With still_due: whether the
// answers were asked for and have not come, so that they may come yet.
std::optional<CursorPosition> query_cursor(int fd, std::string& typed,
                                           int timeout_ms = kCursorQueryTimeoutMs,
                                           bool* still_due = nullptr);

}  // namespace console

#include "console/screen/window.h"

#include <algorithm>

#include "console/screen/screen.h"

namespace console {

namespace {

// The first shown line of a span of `shown` lines out of `total`, moved as
// little as keeps `at` inside it.
int follow(int first, int shown, int total, int at) {
  if (at < first) first = at;
  if (at > first + shown - 1) first = at - shown + 1;
  return std::clamp(first, 1, total - shown + 1);
}

}  // namespace

Window window_for_size(const Window& was, int term_rows, int term_cols) {
  Window window;
  window.rows = std::clamp(term_rows, 1, kRows);
  window.cols = std::clamp(term_cols, 1, kCols);
  window.top = std::clamp(was.top, 1, kRows - window.rows + 1);
  window.left = std::clamp(was.left, 1, kCols - window.cols + 1);
  return window;
}

Window window_following(const Window& was, int row, int col) {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return was;
  Window window = was;
  window.top = follow(was.top, was.rows, kRows, row);
  window.left = follow(was.left, was.cols, kCols, col);
  return window;
}

}  // namespace console

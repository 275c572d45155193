#include "console/screen/window.h"

#include <gtest/gtest.h>

#include <ostream>

namespace console {

std::ostream& operator<<(std::ostream& out, const Window& w) {
  return out << "rows " << w.top << "+" << w.rows << ", cols " << w.left << "+" << w.cols;
}

namespace {

Window window(int top, int left, int rows, int cols) {
  return Window{.top = top, .left = left, .rows = rows, .cols = cols};
}

// The window moves only when the cursor leaves it, by just enough, in
// either direction, and never past the model's edges.
TEST(WindowTest, FollowsTheCursorByAsLittleAsItNeeds) {
  struct Case {
    Window was;
    int row, col;
    Window now;
  } cases[] = {
      {window(1, 1, 25, 80), 25, 80, window(1, 1, 25, 80)},   // a full-size terminal never moves
      {window(1, 1, 24, 80), 24, 1, window(1, 1, 24, 80)},    // in view: stays
      {window(1, 1, 24, 80), 25, 1, window(2, 1, 24, 80)},    // one row below: one row
      {window(2, 1, 24, 80), 12, 40, window(2, 1, 24, 80)},   // back in the middle: stays
      {window(2, 1, 24, 80), 1, 1, window(1, 1, 24, 80)},     // back to the top
      {window(1, 1, 20, 60), 25, 61, window(6, 2, 20, 60)},   // rows and columns at once
      {window(6, 2, 20, 60), 25, 80, window(6, 21, 20, 60)},  // the far corner
      {window(6, 21, 20, 60), 10, 21, window(6, 21, 20, 60)},
      {window(6, 21, 20, 60), 10, 20, window(6, 20, 20, 60)},  // one column left
      {window(1, 1, 1, 1), 25, 80, window(25, 80, 1, 1)},      // 1 x 1: the cursor's cell
      {window(25, 80, 1, 1), 3, 7, window(3, 7, 1, 1)},
      {window(2, 1, 24, 80), 26, 1, window(2, 1, 24, 80)},  // off the model: stays
      {window(2, 1, 24, 80), 0, 1, window(2, 1, 24, 80)},
      {window(2, 1, 24, 80), 5, 81, window(2, 1, 24, 80)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(window_following(c.was, c.row, c.col), c.now)
        << c.was << ", cursor at " << c.row << "," << c.col;
    const Window& now = window_following(c.was, c.row, c.col);
    if (c.row >= 1 && c.row <= 25 && c.col >= 1 && c.col <= 80) {
      EXPECT_TRUE(now.shows(c.row, c.col)) << now;
    }
  }
}

// A resize keeps the window's top-left where the new size still fits the
// model, and shows at most the model.
TEST(WindowTest, ResizedToTheTerminal) {
  struct Case {
    Window was;
    int term_rows, term_cols;
    Window now;
  } cases[] = {
      {window(1, 1, 25, 80), 24, 80, window(1, 1, 24, 80)},
      {window(2, 1, 24, 80), 43, 132, window(1, 1, 25, 80)},  // larger: all of the model
      {window(2, 1, 24, 80), 20, 60, window(2, 1, 20, 60)},
      {window(6, 21, 20, 60), 23, 70, window(3, 11, 23, 70)},  // grown: moved in just enough
      {window(1, 1, 25, 80), 1, 1, window(1, 1, 1, 1)},
      {window(1, 1, 25, 80), 0, -3, window(1, 1, 1, 1)},  // no size: one cell
  };
  for (const Case& c : cases)
    EXPECT_EQ(window_for_size(c.was, c.term_rows, c.term_cols), c.now)
        << c.was << " to " << c.term_rows << " x " << c.term_cols;
}

TEST(WindowTest, ShowsItsCellsOnly) {
  const Window w = window(2, 11, 24, 60);
  EXPECT_TRUE(w.shows(2, 11));
  EXPECT_TRUE(w.shows(25, 70));
  EXPECT_FALSE(w.shows(1, 11));
  EXPECT_FALSE(w.shows(2, 10));
  EXPECT_FALSE(w.shows(25, 71));
}

}  // namespace
}  // namespace console

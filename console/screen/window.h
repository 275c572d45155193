#pragma once
// The part of the 80 x 25 model that a terminal smaller than it shows. The
// window starts at the top left and moves only when the cursor would leave
// it, by as many whole rows or columns as keep the cursor in view and no
// further. Pure: geometry in, geometry out.

namespace console {

struct Window {
  int top = 1;    // the model row on the terminal's first row
  int left = 1;   // the model column on the terminal's first column
  int rows = 25;  // model rows shown: the terminal's rows, at most 25
  int cols = 80;  // model columns shown: the terminal's columns, at most 80

  // Whether the model cell (row, col) is in view.
  bool shows(int row, int col) const {
    return row >= top && row < top + rows && col >= left && col < left + cols;
  }
  friend bool operator==(const Window&, const Window&) = default;
};

// The window of a terminal of term_rows x term_cols that held `was`: the
// same top-left where it still fits the model, else moved in just enough.
Window window_for_size(const Window& was, int term_rows, int term_cols);

// The window moved by as little as keeps the model cell (row, col) in view;
// unmoved for a cursor off the model.
Window window_following(const Window& was, int row, int col);

}  // namespace console

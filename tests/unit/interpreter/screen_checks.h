#pragma once
// Checks on the test console's screen for whole-program tests of QUORAL.

#include <cstdint>

#include "console/test_console.h"

namespace quoral_test {

// Whether every cell is a blank in attribute attr.
inline bool screen_is_blank(const console::TestConsole& t, uint8_t attr) {
  for (int i = 0; i < console::kCells; ++i) {
    console::Cell cell = t.screen().cell_at(i);
    if (cell.ch != ' ' || cell.attr != attr) return false;
  }
  return true;
}

// Whether no cell has an attribute other than the clear screen's.
inline bool screen_never_painted(const console::TestConsole& t) {
  for (int i = 0; i < console::kCells; ++i)
    if (t.screen().cell_at(i).attr != console::kAttrDefault) return false;
  return true;
}

}  // namespace quoral_test

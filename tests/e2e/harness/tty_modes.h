#pragma once
// Terminal modes as the tests compare them: the flags and control characters
// a program changes when it takes the terminal and must put back. A new
// terminal starts in test_support::cooked_modes(), as a shell leaves it.

#include <termios.h>

#include <string>

#include "support/cooked_modes.h"

namespace e2e {

using test_support::cooked_modes;

// "" when the modes match; else one entry per difference, such as
// "ICANON on -> off; VMIN 1 -> 0", so that a failed EXPECT_EQ says what.
std::string mode_difference(const termios& before, const termios& after);

}  // namespace e2e

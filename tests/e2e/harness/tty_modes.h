#pragma once
// Terminal modes as the tests compare them: the flags and control characters
// a program changes when it takes the terminal and must put back.

#include <termios.h>

#include <string>

namespace e2e {

// The modes the harness gives a new terminal: a cooked, echoing UTF-8 line,
// as a shell leaves it.
termios sane_modes();

// "" when the modes match; else one entry per difference, such as
// "ICANON on -> off; VMIN 1 -> 0", so that a failed EXPECT_EQ says what.
std::string mode_difference(const termios& before, const termios& after);

}  // namespace e2e

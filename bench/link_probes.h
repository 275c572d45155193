#pragma once
// The programs behind a slow link, as over a remote login: every byte
// between the terminal and the program arrives a fixed delay after it was
// sent, each way (slow_link.cpp).

#include <optional>
#include <string>

#include "subjects.h"

namespace bench {

// From the start to the first frame on the screen, in milliseconds, with
// the link's delay each way.
std::optional<double> first_screen_over_link_ms(const Subject& s, int delay_ms);

// The menu after a child: from the key that chooses a .SHELL item to the
// next menu on the screen, which a screen clear began.
std::optional<double> menu_after_child_over_link_ms(const Fixtures& f, int delay_ms);

}  // namespace bench

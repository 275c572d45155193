#pragma once
// VELTIS, the notice box program.

#include <string>
#include <string_view>

#include "console/console.h"

namespace veltis {

// The whole program: paint, box, wait for Enter, restore. Ends with exit code 0.
[[noreturn]] void run(console::Console& con, std::string_view command_line);

}  // namespace veltis

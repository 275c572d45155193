#pragma once
// The "FILE:LINE: " that begins every message about a line of a command
// file, in the form that editors and build tools read.

#include <cstdint>
#include <string>
#include <string_view>

namespace quoral {

inline std::string located(std::string_view file, int32_t line) {
  return std::string(file) + ":" + std::to_string(line) + ": ";
}

}  // namespace quoral

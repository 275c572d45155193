#pragma once
// The fixed PC attributes of the programs: background * 16 + foreground.

#include <cstdint>

namespace console::attr {

inline constexpr int16_t kGrey = 7;  // light grey on black
inline constexpr int16_t kWhiteOnBlue = 31;
inline constexpr int16_t kWhiteOnCyan = 63;
inline constexpr int16_t kBlackOnGrey = 112;

}  // namespace console::attr

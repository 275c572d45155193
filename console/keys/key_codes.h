#pragma once
// The PC's key codes, as the programs read them and the key decoder makes
// them.

#include <cstdint>

namespace console {

// 0 no key; 1 to 255 a character; minus the extended code of a two-code key.
using KeyCode = int16_t;

namespace key {
inline constexpr KeyCode kBackspace = 8;
inline constexpr KeyCode kEnter = 13;
inline constexpr KeyCode kEsc = 27;
inline constexpr KeyCode kCtrlBackspace = 127;
inline constexpr KeyCode kCtrlAt = -3;  // the PC's 0 and 3: Ctrl+@, Ctrl+2, Ctrl+Space
inline constexpr KeyCode kF1 = -59;
inline constexpr KeyCode kUp = -72;
inline constexpr KeyCode kDown = -80;
}  // namespace key

}  // namespace console

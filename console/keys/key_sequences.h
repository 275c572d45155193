#pragma once
// What a terminal's escape sequence stands for, and the PC code of that key.
// The key decoder finds where a sequence ends; this says what it means.

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/keys/key_codes.h"

namespace console::keys {

// The keys that terminals send as escape sequences, in the order of the PC
// code table in key_sequences.cpp.
enum class Key : uint8_t {
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kHome,
  kUp,
  kPgUp,
  kLeft,
  kPad5,
  kRight,
  kEnd,
  kDown,
  kPgDn,
  kIns,
  kDel,
  kTab,    // only as Shift+Tab (CSI Z)
  kEnter,  // the keypad's Enter in application keypad mode
  kCount
};

// Modifier bits, valued as in xterm's modifier parameter (1 + the bits).
namespace mod {
inline constexpr uint8_t kShift = 1;
inline constexpr uint8_t kAlt = 2;
inline constexpr uint8_t kCtrl = 4;
}  // namespace mod

struct KeyPress {
  Key key;       // the key pressed
  uint8_t mods;  // the mod:: bits held with it
};

// The key that a complete CSI or SS3 sequence stands for. sequence holds the
// bytes after the ESC, from the '[' or 'O' to the final byte. None for a
// sequence that stands for no key known here.
std::optional<KeyPress> decode_sequence(std::string_view sequence);

// The PC code of a key with modifiers, 0 where the PC has none. As the PC's
// keyboard handler does, Alt counts before Ctrl, and Ctrl before Shift.
KeyCode pc_code(KeyPress press);

// The PC code of a key in the kitty keyboard protocol's form CSI code;mods u
// (the terminal's disambiguating mode): sequence holds the bytes after the
// ESC, from the '[' to the 'u'. Code is the unshifted key's Unicode code
// point, or one of the protocol's numbers for a keypad key; mods is 1 + the
// modifier bits (shift 1, alt 2, ctrl 4; super and the lock bits ignored).
// 0 where the PC has no code for it, as for a malformed sequence.
KeyCode protocol_key_code(std::string_view sequence);

// The PC code of Alt with the key that sends byte (the terminal sends ESC and
// the byte), 0 where the PC has no Alt code for it. erase is the byte that
// Backspace sends.
KeyCode alt_code(uint8_t byte, uint8_t erase);

}  // namespace console::keys

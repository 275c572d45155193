#pragma once
// The other way from key_sequences.h: the bytes that an xterm sends for a PC
// extended key, so that a queued keystroke can be typed into a terminal's
// input as if the key had been pressed there.

#include <cstdint>
#include <string>

namespace console::keys {

// The terminal bytes of the key with this PC extended code (the byte after
// the 0, 1 to 255); empty for a code that no terminal key sends. erase is
// the byte that Backspace sends (for Alt+Backspace).
std::string terminal_sequence(uint8_t extended, uint8_t erase);

}  // namespace console::keys

#pragma once
// Terminal key sequences to PC key codes. Pure: bytes and the time they
// came in, key codes out, so that it is tested without a terminal.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "console/console.h"

namespace console {

class KeyDecoder {
 public:
  // How long a lone Esc is held to see whether a sequence follows it.
  static constexpr int kEscWaitMs = 50;

  // The byte that the terminal sends for Backspace (its VERASE): it gives 8,
  // and the other of 8 and 127 gives 127 (Ctrl+Backspace).
  void set_erase_byte(uint8_t erase);

  // Bytes read from the terminal at now_ms; any split of a sequence across
  // calls decodes as the whole sequence would.
  void feed(std::string_view bytes, int64_t now_ms);
  // The next decoded key, or 0 when none is complete. A held Esc becomes 27
  // once kEscWaitMs have passed with nothing after it.
  KeyCode next(int64_t now_ms);
  // Milliseconds until a held Esc settles, 0 if it has, -1 if none is held.
  int ms_until_settled(int64_t now_ms) const;

 private:
  void decode(int64_t now_ms, bool settle);

  std::string pending_;        // bytes of an incomplete sequence or UTF-8 character
  int64_t pending_since_ = 0;  // when the first of them came
  std::deque<KeyCode> keys_;   // decoded, not yet taken
  uint8_t erase_ = 127;
};

}  // namespace console

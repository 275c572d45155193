#include "console/keys/key_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys/key_decoder.h"

namespace console::keys {
namespace {

// The keys the decoder reads from bytes, held bytes settled.
std::vector<KeyCode> decode(const std::string& bytes, uint8_t erase) {
  KeyDecoder decoder;
  decoder.set_erase_byte(erase);
  decoder.feed(bytes, 0);
  std::vector<KeyCode> keys;
  for (KeyCode k; (k = decoder.next(1000)) != 0;) keys.push_back(k);
  return keys;
}

// Every sequence given reads back as its key, whatever the erase byte; and
// every PC extended code that a keyboard gives has one.
TEST(KeyEncoding, EverySequenceDecodesToItsKey) {
  for (uint8_t erase : {uint8_t{127}, uint8_t{8}}) {
    int encoded = 0;
    for (int code = 1; code <= 255; ++code) {
      const std::string bytes = terminal_sequence(static_cast<uint8_t>(code), erase);
      if (bytes.empty()) continue;
      ++encoded;
      EXPECT_EQ(decode(bytes, erase), std::vector<KeyCode>{static_cast<KeyCode>(-code)})
          << "code " << code << " as " << testing::PrintToString(bytes);
    }
    // Function keys 4 x 12, the cursor and editing keys 11 + 11 + 10 (keypad 5
    // without Alt), Alt with 26 letters, 10 digits, - and =, Alt+Esc,
    // Alt+Backspace, Alt+Enter, Shift+Tab, Ctrl+Tab and Ctrl+2.
    EXPECT_EQ(encoded, 48 + 32 + 38 + 3 + 2 + 1) << "erase " << int{erase};
  }
}

struct Case {
  uint8_t code;       // PC extended code
  const char* bytes;  // as an xterm sends the key
};

TEST(KeyEncoding, XtermForms) {
  const Case cases[] = {
      {0x3B, "\x1bOP"},      // F1
      {0x44, "\x1b[21~"},    // F10
      {0x54, "\x1b[1;2P"},   // Shift+F1
      {0x8A, "\x1b[24;5~"},  // Ctrl+F12
      {0x48, "\x1b[A"},      // Up
      {0x8D, "\x1b[1;5A"},   // Ctrl+Up
      {0x98, "\x1b[1;3A"},   // Alt+Up
      {0x53, "\x1b[3~"},     // Del
      {0x0F, "\x1b[Z"},      // Shift+Tab
      {0x94, "\x1b[1;5Z"},   // Ctrl+Tab
      {0x1E,
       "\x1b"
       "a"},  // Alt+A
      {0x81,
       "\x1b"
       "0"},               // Alt+0
      {0x0E, "\x1b\x7f"},  // Alt+Backspace
      {0x1C, "\x1b\r"},    // Alt+Enter
  };
  for (const Case& c : cases)
    EXPECT_EQ(terminal_sequence(c.code, 127), c.bytes) << "code " << int{c.code};
}

}  // namespace
}  // namespace console::keys

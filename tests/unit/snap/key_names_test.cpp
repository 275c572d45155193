// Key names against the codes that the key decoder gives for the bytes a
// terminal sends for the same keys.
#include "snap/key_names.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "console/keys/key_decoder.h"

namespace snap {
namespace {

using console::KeyCode;

// What the decoder makes of a terminal's bytes for one key; a lone Esc once
// its wait is over. Backspace sends 8, as the names take it.
std::vector<KeyCode> decoded(std::string_view bytes) {
  console::KeyDecoder decoder;
  decoder.set_erase_byte(8);
  // The bytes arrive at time 0 and are read at time 1000, late enough for a lone "\x1b" to come
  // out as Esc instead of being held as the possible start of a longer sequence.
  decoder.feed(bytes, 0);
  // A code that tests as false means nothing is left and ends the loop.
  std::vector<KeyCode> codes;
  while (KeyCode key = decoder.next(1000)) codes.push_back(key);
  return codes;
}

// For texts that must parse: an error is recorded as a test failure, and the empty result then
// cannot equal the non-empty codes the caller expects.
std::vector<KeyCode> parsed(std::string_view text) {
  auto keys = parse_keys(text);
  if (const auto* error = std::get_if<KeyTextError>(&keys)) {
    ADD_FAILURE() << text << ": " << error->message;
    return {};
  }
  return std::get<std::vector<KeyCode>>(keys);
}

TEST(KeyNames, GiveTheDecodersCodesForTheSameKeys) {
  const struct {
    std::string_view name;
    std::string_view terminal_bytes;  // as xterm sends them
  } kKeys[] = {
      {"{Enter}", "\r"},
      {"{Esc}", "\x1b"},
      {"{Tab}", "\t"},
      {"{Backspace}", "\x08"},
      {"{Ctrl+Backspace}", "\x7f"},
      {"{Alt+Backspace}", "\x1b\x08"},
      {"{F1}", "\x1bOP"},
      {"{F5}", "\x1b[15~"},
      {"{F12}", "\x1b[24~"},
      {"{Shift+F3}", "\x1b[1;2R"},
      {"{Ctrl+F10}", "\x1b[21;5~"},
      {"{Alt+F4}", "\x1b[1;3S"},
      {"{Shift+F11}", "\x1b[23;2~"},
      {"{Up}", "\x1b[A"},
      {"{Down}", "\x1b[B"},
      {"{Left}", "\x1b[D"},
      {"{Right}", "\x1b[C"},
      {"{Ctrl+Up}", "\x1b[1;5A"},
      {"{Alt+Down}", "\x1b[1;3B"},
      {"{Shift+Left}", "\x1b[1;2D"},
      {"{Ctrl+Alt+Right}", "\x1b[1;7C"},
      {"{Home}", "\x1b[H"},
      {"{End}", "\x1b[F"},
      {"{PgUp}", "\x1b[5~"},
      {"{PgDn}", "\x1b[6~"},
      {"{Ctrl+PgDn}", "\x1b[6;5~"},
      {"{Ins}", "\x1b[2~"},
      {"{Del}", "\x1b[3~"},
      {"{Alt+Del}", "\x1b[3;3~"},
      {"{Shift+Tab}", "\x1b[Z"},
      {"{Alt+x}", "\x1bx"},
      {"{Alt+1}",
       "\x1b"
       "1"},
      {"{Alt+Enter}", "\x1b\r"},
      {"{Alt+Esc}", "\x1b\x1b"},
      {"{Ctrl+A}", "\x01"},
      {"{Ctrl+z}", "\x1a"},
      {"{Ctrl+@}", std::string_view("\0", 1)},  // the PC's 0,3: a terminal sends a 0 byte
      {"{Ctrl+2}", std::string_view("\0", 1)},
      {"{Ctrl+Space}", std::string_view("\0", 1)},
      {"{Space}", " "},
      {"{enter}{F1}{pgdn}", "\r\x1bOP\x1b[6~"},
      {"a1 Q", "a1 Q"},
      {"\xc3\xa9", "\xc3\xa9"},  // a UTF-8 character: its code page 437 code
      {"{{", "{"},
      {"}", "}"},
  };
  for (const auto& k : kKeys) {
    SCOPED_TRACE(k.name);
    const std::vector<KeyCode> expected = decoded(k.terminal_bytes);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(parsed(k.name), expected);
  }
}

TEST(KeyNames, RefuseWhatTheyDoNotKnowWithItsPosition) {
  // Positions count from 1 and point at the brace that opens the bad name. In "{{{Ctrl+}" the
  // first two braces are an escaped "{", so the name opens at 3; "{Shift+Enter}" is valid and 13
  // long, which puts the next error at 14.
  const struct {
    std::string_view text;
    size_t position;
    std::string_view message;
  } kWrong[] = {
      {"{Foo}", 1, "no key is named \"Foo\""},
      {"ab{F13}", 3, "no key is named \"F13\""},
      {"{{{Ctrl+}", 3, "no key is named \"Ctrl+\""},
      {"x{Enter", 2, "a key name without its closing \"}\""},
      {"{Ctrl+Esc}", 1, "the PC has no code for \"Ctrl+Esc\""},
      {"{Shift+Enter}{Ctrl+1}", 14, "the PC has no code for \"Ctrl+1\""},
      {"ok\xe2\x82\xac", 3, "a character that code page 437 does not hold"},  // the euro sign
  };
  for (const auto& w : kWrong) {
    SCOPED_TRACE(w.text);
    auto keys = parse_keys(w.text);
    const auto* error = std::get_if<KeyTextError>(&keys);
    // The pointer is null when the text parsed after all, so the test has to stop before the
    // fields are read.
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->position, w.position);
    EXPECT_EQ(error->message, w.message);
  }
}

}  // namespace
}  // namespace snap

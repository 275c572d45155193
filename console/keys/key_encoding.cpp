#include "console/keys/key_encoding.h"

#include <array>
#include <string_view>

#include "console/keys/key_sequences.h"
#include "console/terminal/control_sequences.h"

namespace console::keys {

namespace {

// How xterm sends a key: its sequence without modifiers, and the two parts
// of the form with xterm's modifier parameter: CSI n;m final.
struct XtermForm {
  std::string_view plain;   // unmodified, after the ESC
  std::string_view number;  // the key number before ";m" ("1" for a letter final)
  char final;               // the final byte
};

// Indexed by Key, in its order (key_sequences.h).
constexpr std::array<XtermForm, static_cast<size_t>(Key::kCount)> kForms = {{
    {"OP", "1", 'P'},     // F1
    {"OQ", "1", 'Q'},     // F2
    {"OR", "1", 'R'},     // F3
    {"OS", "1", 'S'},     // F4
    {"[15~", "15", '~'},  // F5
    {"[17~", "17", '~'},  // F6
    {"[18~", "18", '~'},  // F7
    {"[19~", "19", '~'},  // F8
    {"[20~", "20", '~'},  // F9
    {"[21~", "21", '~'},  // F10
    {"[23~", "23", '~'},  // F11
    {"[24~", "24", '~'},  // F12
    {"[H", "1", 'H'},     // Home
    {"[A", "1", 'A'},     // Up
    {"[5~", "5", '~'},    // PgUp
    {"[D", "1", 'D'},     // Left
    {"[E", "1", 'E'},     // keypad 5
    {"[C", "1", 'C'},     // Right
    {"[F", "1", 'F'},     // End
    {"[B", "1", 'B'},     // Down
    {"[6~", "6", '~'},    // PgDn
    {"[2~", "2", '~'},    // Ins
    {"[3~", "3", '~'},    // Del
    {"", "1", 'Z'},       // Tab: sent only with Shift, as back tab
    {"", "", 0},          // Enter: Alt+Enter is sent as ESC CR instead
}};

// Modifier sets in the order tried: the fewest keys held first.
constexpr uint8_t kModSets[] = {0,
                                mod::kShift,
                                mod::kCtrl,
                                mod::kAlt,
                                mod::kCtrl | mod::kShift,
                                mod::kAlt | mod::kShift,
                                mod::kAlt | mod::kCtrl,
                                mod::kAlt | mod::kCtrl | mod::kShift};

std::string xterm_bytes(Key key, uint8_t mods) {
  const XtermForm& form = kForms[static_cast<size_t>(key)];
  if (form.final == 0) return "";
  if (key == Key::kTab) {  // back tab is CSI Z, Shift implied by it
    if (!(mods & mod::kShift)) return "";
    mods &= static_cast<uint8_t>(~mod::kShift);
    if (mods == 0) return std::string(control::kCsi) + 'Z';
  }
  if (mods == 0) return control::kEsc + std::string(form.plain);
  return std::string(control::kCsi) + std::string(form.number) + ";" + std::to_string(1 + mods) +
         form.final;
}

// Alt with a key that sends one byte is ESC and that byte. Letters are
// tried in lower case first, as the key is pressed without Shift.
std::string alt_bytes(KeyCode code, uint8_t erase) {
  for (int byte = 'a'; byte <= 'z'; ++byte)
    if (alt_code(static_cast<uint8_t>(byte), erase) == code)
      return std::string{control::kEsc, static_cast<char>(byte)};
  for (int byte = 0; byte < 256; ++byte)
    if (alt_code(static_cast<uint8_t>(byte), erase) == code)
      return std::string{control::kEsc, static_cast<char>(byte)};
  return "";
}

}  // namespace

std::string terminal_sequence(uint8_t extended, uint8_t erase) {
  const auto code = static_cast<KeyCode>(-extended);
  if (code == 0) return "";
  if (extended == 3) return std::string(1, '\0');  // Ctrl+2: the PC's 0 and 3, a terminal's NUL
  if (std::string alt = alt_bytes(code, erase); !alt.empty()) return alt;
  for (uint8_t mods : kModSets) {
    for (size_t k = 0; k < static_cast<size_t>(Key::kCount); ++k) {
      const KeyPress press{static_cast<Key>(k), mods};
      if (pc_code(press) != code) continue;
      if (std::string bytes = xterm_bytes(press.key, mods); !bytes.empty()) return bytes;
    }
  }
  return "";
}

}  // namespace console::keys

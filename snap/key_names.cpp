#include "snap/key_names.h"

#include <array>
#include <optional>

#include "console/keys/key_sequences.h"
#include "snap/page_character.h"
#include "text_rules/text_rules.h"

namespace snap {

namespace {

using console::KeyCode;
using console::keys::Key;
namespace mod = console::keys::mod;

constexpr uint8_t kErase = 8;  // Backspace gives the PC's 8, as on a terminal whose erase is 8

// The keys that terminals send as escape sequences, by name.
struct SequenceKey {
  std::string_view name;
  Key key;
};
constexpr std::array<SequenceKey, 22> kSequenceKeys{{
    {"F1", Key::kF1},     {"F2", Key::kF2},     {"F3", Key::kF3},     {"F4", Key::kF4},
    {"F5", Key::kF5},     {"F6", Key::kF6},     {"F7", Key::kF7},     {"F8", Key::kF8},
    {"F9", Key::kF9},     {"F10", Key::kF10},   {"F11", Key::kF11},   {"F12", Key::kF12},
    {"UP", Key::kUp},     {"DOWN", Key::kDown}, {"LEFT", Key::kLeft}, {"RIGHT", Key::kRight},
    {"HOME", Key::kHome}, {"END", Key::kEnd},   {"PGUP", Key::kPgUp}, {"PGDN", Key::kPgDn},
    {"INS", Key::kIns},   {"DEL", Key::kDel},
}};

// The keys that terminals send as one byte, by name.
struct ByteKey {
  std::string_view name;
  uint8_t byte;
};
constexpr std::array<ByteKey, 5> kByteKeys{{
    {"ENTER", 13},
    {"ESC", 27},
    {"TAB", 9},
    {"BACKSPACE", kErase},
    {"SPACE", ' '},
}};

// The keys that give the PC's 0 and 3 with Ctrl: a terminal sends a 0 byte
// for each of them.
bool is_ctrl_at_key(uint8_t c) {
  return c == '@' || c == '2' || c == ' ';
}

struct Modifier {
  std::string_view prefix;  // upper case, with its "+"
  uint8_t bit;
};
constexpr std::array<Modifier, 3> kModifiers{{
    {"SHIFT+", mod::kShift},
    {"CTRL+", mod::kCtrl},
    {"ALT+", mod::kAlt},
}};

// The modifiers before the key's own name, taken off name.
uint8_t take_modifiers(std::string& name) {
  uint8_t mods = 0;
  for (bool found = true; found;) {
    found = false;
    for (const Modifier& m : kModifiers) {
      if (name.size() > m.prefix.size() && name.starts_with(m.prefix)) {
        mods |= m.bit;
        name.erase(0, m.prefix.size());
        found = true;
      }
    }
  }
  return mods;
}

std::optional<KeyCode> sequence_key_code(const std::string& name, uint8_t mods) {
  for (const SequenceKey& k : kSequenceKeys)
    if (k.name == name) return console::keys::pc_code({k.key, mods});
  return std::nullopt;
}

// Enter and Tab have PC codes with modifiers; Esc and Backspace only with
// Alt (and Backspace with Ctrl, the byte the other of 8 and 127).
std::optional<KeyCode> byte_key_code(const std::string& name, uint8_t mods) {
  for (const ByteKey& k : kByteKeys) {
    if (k.name != name) continue;
    if (k.byte == 13) return console::keys::pc_code({Key::kEnter, mods});
    if (k.byte == 9) return console::keys::pc_code({Key::kTab, mods});
    if (mods & mod::kAlt) return console::keys::alt_code(k.byte, kErase);
    if (k.byte == kErase && (mods & mod::kCtrl)) return console::key::kCtrlBackspace;
    if (k.byte == ' ' && mods == mod::kCtrl) return console::key::kCtrlAt;
    return mods ? KeyCode{0} : KeyCode{k.byte};
  }
  return std::nullopt;
}

// A character key with Ctrl (a letter: its control code) or Alt (the PC's
// Alt code of the key).
std::optional<KeyCode> character_key_code(const std::string& name, uint8_t mods) {
  if (name.size() != 1 || mods == 0) return std::nullopt;
  const auto c = static_cast<uint8_t>(name[0]);
  if (mods & mod::kAlt) return console::keys::alt_code(c, kErase);
  if ((mods & mod::kCtrl) && c >= 'A' && c <= 'Z') return KeyCode(c - 'A' + 1);
  if (mods == mod::kCtrl && is_ctrl_at_key(c)) return console::key::kCtrlAt;
  return KeyCode{0};
}

// The code of a name between braces; 0 for a known key whose combination
// the PC has no code for; nullopt for an unknown name.
std::optional<KeyCode> named_key_code(std::string_view given) {
  std::string name = text::upper(given);
  const uint8_t mods = take_modifiers(name);
  if (auto code = sequence_key_code(name, mods)) return code;
  if (auto code = byte_key_code(name, mods)) return code;
  return character_key_code(name, mods);
}

}  // namespace

std::variant<std::vector<KeyCode>, KeyTextError> parse_keys(std::string_view text,
                                                            const code_pages::CodePage& page) {
  std::vector<KeyCode> keys;
  size_t i = 0;
  while (i < text.size()) {
    const size_t position = i + 1;
    if (text.compare(i, 2, "{{") == 0) {
      keys.push_back('{');
      i += 2;
      continue;
    }
    if (text[i] == '{') {
      const size_t close = text.find('}', i + 1);
      if (close == std::string_view::npos)
        return KeyTextError{position, "a key name without its closing \"}\""};
      const std::string_view name = text.substr(i + 1, close - i - 1);
      const std::optional<KeyCode> code = named_key_code(name);
      if (!code) return KeyTextError{position, "no key is named \"" + std::string(name) + "\""};
      if (*code == 0)
        return KeyTextError{position, "the PC has no code for \"" + std::string(name) + "\""};
      keys.push_back(*code);
      i = close + 1;
      continue;
    }
    const PageCharacter c = first_character(text.substr(i), page);
    if (c.code <= 0)
      return KeyTextError{position, "a character that code page " + std::to_string(page.number()) +
                                        " does not hold"};
    keys.push_back(static_cast<KeyCode>(c.code));
    i += c.length;
  }
  return keys;
}

}  // namespace snap

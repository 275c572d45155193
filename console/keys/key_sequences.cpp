#include "console/keys/key_sequences.h"

#include <array>
#include <charconv>
#include <span>
#include <string>

namespace console::keys {

namespace {

// The PC's codes for a key alone and with each modifier; 0 where it has none.
struct PcCodes {
  KeyCode plain;  // the key alone
  KeyCode shift;  // with Shift
  KeyCode ctrl;   // with Ctrl
  KeyCode alt;    // with Alt
};

// Indexed by Key, in its order. Shift with a cursor or editing key gives the
// plain code.
constexpr std::array<PcCodes, static_cast<size_t>(Key::kCount)> kPcCodes = {{
    {-0x3B, -0x54, -0x5E, -0x68},  // F1
    {-0x3C, -0x55, -0x5F, -0x69},  // F2
    {-0x3D, -0x56, -0x60, -0x6A},  // F3
    {-0x3E, -0x57, -0x61, -0x6B},  // F4
    {-0x3F, -0x58, -0x62, -0x6C},  // F5
    {-0x40, -0x59, -0x63, -0x6D},  // F6
    {-0x41, -0x5A, -0x64, -0x6E},  // F7
    {-0x42, -0x5B, -0x65, -0x6F},  // F8
    {-0x43, -0x5C, -0x66, -0x70},  // F9
    {-0x44, -0x5D, -0x67, -0x71},  // F10
    {-0x85, -0x87, -0x89, -0x8B},  // F11
    {-0x86, -0x88, -0x8A, -0x8C},  // F12
    {-0x47, -0x47, -0x77, -0x97},  // Home
    {-0x48, -0x48, -0x8D, -0x98},  // Up
    {-0x49, -0x49, -0x84, -0x99},  // PgUp
    {-0x4B, -0x4B, -0x73, -0x9B},  // Left
    {-0x4C, -0x4C, -0x8F, 0},      // keypad 5
    {-0x4D, -0x4D, -0x74, -0x9D},  // Right
    {-0x4F, -0x4F, -0x75, -0x9F},  // End
    {-0x50, -0x50, -0x91, -0xA0},  // Down
    {-0x51, -0x51, -0x76, -0xA1},  // PgDn
    {-0x52, -0x52, -0x92, -0xA2},  // Ins
    {-0x53, -0x53, -0x93, -0xA3},  // Del
    {9, -0x0F, -0x94, 0},          // Tab
    {13, 13, 10, -0x1C},           // Enter
}};

// A terminal sequence in the form that the tables hold: the bytes after the
// ESC, with xterm's modifier parameter taken out (CSI 1;5A is held as "[A",
// CSI 15;2~ as "[15~"), and rxvt's modifier finals ^ $ @ held as ~.
struct Sequence {
  std::string_view form;  // as above
  Key key;                // the key it stands for
  uint8_t mods;           // modifiers that the sequence itself implies
};

// xterm and VTE; tmux sends the same. CSI in normal cursor-key mode, SS3 in
// application mode. Modifiers come as a second parameter, 1 + the mod bits:
// CSI 1;m X and CSI n;m ~.
constexpr Sequence kXterm[] = {
    {"[A", Key::kUp, 0},    {"[B", Key::kDown, 0},
    {"[C", Key::kRight, 0}, {"[D", Key::kLeft, 0},
    {"[H", Key::kHome, 0},  {"[F", Key::kEnd, 0},
    {"[E", Key::kPad5, 0},  {"OA", Key::kUp, 0},
    {"OB", Key::kDown, 0},  {"OC", Key::kRight, 0},
    {"OD", Key::kLeft, 0},  {"OH", Key::kHome, 0},
    {"OF", Key::kEnd, 0},   {"OE", Key::kPad5, 0},
    {"OP", Key::kF1, 0},    {"OQ", Key::kF2, 0},
    {"OR", Key::kF3, 0},    {"OS", Key::kF4, 0},
    {"[P", Key::kF1, 0},  // F1-F4 take the CSI form when modified: CSI 1;2P
    {"[Q", Key::kF2, 0},    {"[R", Key::kF3, 0},
    {"[S", Key::kF4, 0},    {"[15~", Key::kF5, 0},
    {"[17~", Key::kF6, 0},  {"[18~", Key::kF7, 0},
    {"[19~", Key::kF8, 0},  {"[20~", Key::kF9, 0},
    {"[21~", Key::kF10, 0}, {"[23~", Key::kF11, 0},
    {"[24~", Key::kF12, 0}, {"[2~", Key::kIns, 0},
    {"[3~", Key::kDel, 0},  {"[5~", Key::kPgUp, 0},
    {"[6~", Key::kPgDn, 0}, {"[Z", Key::kTab, mod::kShift},  // back tab
    {"OM", Key::kEnter, 0},  // keypad Enter, application keypad mode
};

// The VT220's editing keys Find and Select, which the Linux console and tmux
// send for Home and End.
constexpr Sequence kVt220[] = {
    {"[1~", Key::kHome, 0},
    {"[4~", Key::kEnd, 0},
};

// The Linux console: F1-F5 as CSI [ and a letter, keypad 5 as CSI G. Its
// other keys are xterm's; it sends no modifiers.
constexpr Sequence kLinux[] = {
    {"[[A", Key::kF1, 0}, {"[[B", Key::kF2, 0}, {"[[C", Key::kF3, 0},
    {"[[D", Key::kF4, 0}, {"[[E", Key::kF5, 0}, {"[G", Key::kPad5, 0},
};

// rxvt: the VT220 function key numbers, modifiers in the final byte (CSI n^
// Ctrl, CSI n$ Shift, CSI n@ Ctrl+Shift), Shift+F1-F10 as further numbers,
// Shift+arrows CSI a-d, Ctrl+arrows SS3 a-d, Alt as ESC before the sequence.
// Its Shift+F1 and Shift+F2 (CSI 23~ 24~) are the bytes of xterm's F11 and
// F12, and are read as F11 and F12: kXterm holds them.
constexpr Sequence kRxvt[] = {
    {"[11~", Key::kF1, 0},
    {"[12~", Key::kF2, 0},
    {"[13~", Key::kF3, 0},
    {"[14~", Key::kF4, 0},
    {"[25~", Key::kF3, mod::kShift},
    {"[26~", Key::kF4, mod::kShift},
    {"[28~", Key::kF5, mod::kShift},
    {"[29~", Key::kF6, mod::kShift},
    {"[31~", Key::kF7, mod::kShift},
    {"[32~", Key::kF8, mod::kShift},
    {"[33~", Key::kF9, mod::kShift},
    {"[34~", Key::kF10, mod::kShift},
    {"[7~", Key::kHome, 0},
    {"[8~", Key::kEnd, 0},
    {"[a", Key::kUp, mod::kShift},
    {"[b", Key::kDown, mod::kShift},
    {"[c", Key::kRight, mod::kShift},
    {"[d", Key::kLeft, mod::kShift},
    {"Oa", Key::kUp, mod::kCtrl},
    {"Ob", Key::kDown, mod::kCtrl},
    {"Oc", Key::kRight, mod::kCtrl},
    {"Od", Key::kLeft, mod::kCtrl},
    {"Ou", Key::kPad5, 0},  // application keypad mode
};

constexpr std::span<const Sequence> kFamilies[] = {kXterm, kVt220, kLinux, kRxvt};

// The PC scan codes of the letter keys A to Z, which Alt with a letter gives.
constexpr uint8_t kLetterScanCodes[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                          0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                          0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

std::optional<KeyPress> find_form(std::string_view form) {
  for (std::span<const Sequence> family : kFamilies)
    for (const Sequence& s : family)
      if (s.form == form) return KeyPress{s.key, s.mods};
  return std::nullopt;
}

// rxvt's modifier finals; '~' for a final that carries none.
uint8_t final_mods(char& final) {
  const char given = final;
  if (given == '^' || given == '$' || given == '@') final = '~';
  if (given == '^') return mod::kCtrl;
  if (given == '$') return mod::kShift;
  if (given == '@') return mod::kCtrl | mod::kShift;
  return 0;
}

// A parameter of digits, or empty; nullopt when it is neither.
std::optional<int> read_parameter(std::string_view text) {
  if (text.empty()) return 0;
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text[0] == '-') return {};
  return value;
}

// The modifier bits of xterm's modifier parameter (1 + the bits); nullopt
// outside 1 to 8.
std::optional<uint8_t> parameter_mods(std::string_view text) {
  std::optional<int> m = read_parameter(text);
  if (!m || *m < 1 || *m > 8) return {};
  return static_cast<uint8_t>(*m - 1);
}

// A sequence in the tables' form, and the modifiers that were taken out.
struct Form {
  std::string text;  // as the tables hold it
  uint8_t mods;      // from xterm's parameter or rxvt's final
};

// The tables' form of a CSI or SS3 sequence: its key number (for a ~ final
// only, where a letter final takes none but 1) and final byte, its modifier
// parameter taken out.
std::optional<Form> table_form(std::string_view sequence) {
  const char intro = sequence.front();
  char final = sequence.back();
  Form form{std::string(1, intro), intro == '[' ? final_mods(final) : uint8_t{0}};
  const std::string_view params = sequence.substr(1, sequence.size() - 2);
  const std::string_view number = params.substr(0, params.find(';'));
  if (number.size() < params.size()) {
    const std::optional<uint8_t> given = parameter_mods(params.substr(number.size() + 1));
    if (!given) return std::nullopt;
    form.mods |= *given;
  }
  const std::optional<int> n = read_parameter(number);
  if (!n || (final == '~' && number.empty()) || (final != '~' && *n > 1)) return std::nullopt;
  if (final == '~') form.text += number;
  form.text += final;
  return form;
}

// The keys whose protocol code is an ASCII control character, with the
// PC's codes as for the key sequences; Ctrl+Space is the PC's Ctrl+@.
struct ControlKey {
  uint16_t code;  // the protocol's code point: Esc, Enter, Tab, Backspace, Space
  PcCodes pc;
};
constexpr ControlKey kControlKeys[] = {
    {27, {27, 27, 27, -0x01}},     // Esc
    {13, {13, 13, 10, -0x1C}},     // Enter
    {9, {9, -0x0F, -0x94, 0}},     // Tab
    {127, {8, 8, 127, -0x0E}},     // Backspace
    {32, {' ', ' ', -0x03, ' '}},  // Space
};

// The keypad's keys, which the protocol numbers apart from the main keys:
// the digits and signs as typed (Num Lock on), the others as the editing
// keys they double as.
constexpr uint32_t kKeypadFirst = 57399;  // keypad 0
constexpr char kKeypadText[] = "0123456789./*-+\r=,";
constexpr Key kKeypadKeys[] = {Key::kLeft, Key::kRight, Key::kUp,   Key::kDown,
                               Key::kPgUp, Key::kPgDn,  Key::kHome, Key::kEnd,
                               Key::kIns,  Key::kDel,   Key::kPad5};

// Ctrl with a printable key: the letters, and [ \ ] 6 - 2 as the PC gives
// them (Ctrl+2 is its Ctrl+@, the 0 and 3 of an extended key).
KeyCode ctrl_code(uint32_t code) {
  if (code >= 'a' && code <= 'z') return static_cast<KeyCode>(code - 'a' + 1);
  switch (code) {
    case '[':
      return 0x1B;
    case '\\':
      return 0x1C;
    case ']':
      return 0x1D;
    case '6':
      return 0x1E;
    case '-':
      return 0x1F;
    case '2':
      return -0x03;
    default:
      return 0;
  }
}

// A printable ASCII key with the modifier bits held: as the PC's keyboard
// handler, Alt counts before Ctrl, and Ctrl before Shift.
KeyCode printable_code(uint32_t code, uint8_t mods) {
  if (mods & mod::kAlt) return alt_code(static_cast<uint8_t>(code), 0);
  if (mods & mod::kCtrl) return ctrl_code(code);
  if (mods & mod::kShift) return code >= 'a' && code <= 'z' ? static_cast<KeyCode>(code - 32) : 0;
  return static_cast<KeyCode>(code);
}

}  // namespace

KeyCode protocol_key_code(std::string_view sequence) {
  if (sequence.size() < 3 || sequence.front() != '[' || sequence.back() != 'u') return 0;
  const std::string_view params = sequence.substr(1, sequence.size() - 2);
  const size_t semicolon = params.find(';');
  const std::optional<int> code = read_parameter(params.substr(0, semicolon));
  if (!code || *code == 0) return 0;
  uint8_t mods = 0;
  if (semicolon != std::string_view::npos) {
    const std::optional<int> m = read_parameter(params.substr(semicolon + 1));
    if (!m || *m < 1 || *m > 256) return 0;
    mods = static_cast<uint8_t>((*m - 1) & (mod::kShift | mod::kAlt | mod::kCtrl));
  }
  const auto point = static_cast<uint32_t>(*code);
  for (const ControlKey& key : kControlKeys) {
    if (key.code != point) continue;
    if (mods & mod::kAlt) return key.pc.alt;
    if (mods & mod::kCtrl) return key.pc.ctrl;
    return mods & mod::kShift ? key.pc.shift : key.pc.plain;
  }
  if (point > ' ' && point < 127) return printable_code(point, mods);
  const size_t keypad = point - kKeypadFirst;
  if (point >= kKeypadFirst && keypad < sizeof kKeypadText - 1) {
    const auto text = static_cast<uint8_t>(kKeypadText[keypad]);
    return text == '\r' ? pc_code({Key::kEnter, mods}) : printable_code(text, mods);
  }
  const size_t edit = keypad - (sizeof kKeypadText - 1);
  if (point >= kKeypadFirst && edit < std::size(kKeypadKeys))
    return pc_code({kKeypadKeys[edit], mods});
  return 0;
}

std::optional<KeyPress> decode_sequence(std::string_view sequence) {
  if (sequence.size() < 2) return std::nullopt;
  if (sequence.starts_with("[[")) return find_form(sequence);  // no parameters
  const std::optional<Form> form = table_form(sequence);
  if (!form) return std::nullopt;
  std::optional<KeyPress> press = find_form(form->text);
  if (press) press->mods |= form->mods;
  return press;
}

KeyCode pc_code(KeyPress press) {
  const PcCodes& codes = kPcCodes[static_cast<size_t>(press.key)];
  if (press.mods & mod::kAlt) return codes.alt;
  if (press.mods & mod::kCtrl) return codes.ctrl;
  if (press.mods & mod::kShift) return codes.shift;
  return codes.plain;
}

KeyCode alt_code(uint8_t byte, uint8_t erase) {
  const uint8_t upper = (byte >= 'a' && byte <= 'z') ? byte - 'a' + 'A' : byte;
  if (upper >= 'A' && upper <= 'Z') return -kLetterScanCodes[upper - 'A'];
  if (byte >= '1' && byte <= '9') return -(0x78 + (byte - '1'));
  if (byte == '0') return -0x81;
  if (byte == '-') return -0x82;
  if (byte == '=') return -0x83;
  if (byte == 0x1B) return -0x01;
  if (byte == erase) return -0x0E;
  if (byte == '\r') return -0x1C;
  return 0;
}

}  // namespace console::keys

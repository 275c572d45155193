/*
 * Runs a libvterm terminal in memory and reads its screen back as text, cells and positions. Bytes
 * from the program enter through feed(); libvterm updates its own screen and calls back at once
 * with answers, cursor and screen changes and bells, which are kept in the Emulator. The reading
 * methods ask libvterm for the cells at the moment of the call, so they show the state after the
 * last feed(). Callers count rows and columns from 1 and libvterm from 0, and the shift is made
 * here. Answers pile up until take_replies() collects them.
 */
#include "harness/emulator.h"

#include <vterm.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>
#include <utility>
#include <vector>

namespace e2e {
namespace {

// The VGA palette, so that an indexed colour and the same colour sent as
// 24 bits read back as the same RGB.
constexpr std::array<Rgb, 16> kVgaPalette = {{
    {0x00, 0x00, 0x00},
    {0xAA, 0x00, 0x00},
    {0x00, 0xAA, 0x00},
    {0xAA, 0x55, 0x00},
    {0x00, 0x00, 0xAA},
    {0xAA, 0x00, 0xAA},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0xFF, 0x55, 0x55},
    {0x55, 0xFF, 0x55},
    {0xFF, 0xFF, 0x55},
    {0x55, 0x55, 0xFF},
    {0xFF, 0x55, 0xFF},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
}};

// libvterm marks the column after a double-width character with this.
constexpr uint32_t kWideContinuation = 0xFFFFFFFF;

// Encodes one code point in one to four bytes: é, U+00E9, gives C0 | 3 = C3 and 80 | 29 = A9. The
// value is not checked, so callers must keep out libvterm's wide-character marker, as text() does.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void set_vga_palette(VTerm* vt) {
  VTermState* state = vterm_obtain_state(vt);
  for (int i = 0; i < 16; ++i) {
    Rgb rgb = kVgaPalette[static_cast<size_t>(i)];
    VTermColor col;
    vterm_color_rgb(&col, rgb.red, rgb.green, rgb.blue);
    vterm_state_set_palette_color(state, i, &col);
  }
}

// Takes `col` by value because the conversion to RGB overwrites it. The default flag and the index
// must be read before that, as they are gone afterwards. SGR 31 gives index 1 and #AA0000; the
// same red sent as 24 bits gives index -1 and the same rgb.
Colour to_colour(const VTermScreen* screen, VTermColor col, bool foreground) {
  Colour out;
  out.is_default = foreground ? VTERM_COLOR_IS_DEFAULT_FG(&col) : VTERM_COLOR_IS_DEFAULT_BG(&col);
  if (VTERM_COLOR_IS_INDEXED(&col)) out.index = col.indexed.idx;
  vterm_screen_convert_color_to_rgb(screen, &col);
  out.rgb = {col.rgb.red, col.rgb.green, col.rgb.blue};
  return out;
}

}  // namespace

// The C callbacks libvterm calls; they only record into the Emulator.
struct EmulatorCallbacks {
  static void output(const char* bytes, size_t len, void* user) {
    static_cast<Emulator*>(user)->replies_.append(bytes, len);
  }
  static int settermprop(VTermProp prop, VTermValue* val, void* user) {
    auto* self = static_cast<Emulator*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible_ = val->boolean;
    if (prop == VTERM_PROP_ALTSCREEN) self->alt_screen_ = val->boolean;
    return 1;  // 0 would make libvterm drop the property
  }
  static int bell(void* user) {
    ++static_cast<Emulator*>(user)->bells_;
    return 1;
  }
  // libvterm keeps the pointer to this table, not a copy, so it has to be static. Damage and
  // cursor moves need no callback because cells and cursor are read on demand.
  static constexpr VTermScreenCallbacks kScreen = {
      .damage = nullptr,
      .moverect = nullptr,
      .movecursor = nullptr,
      .settermprop = settermprop,
      .bell = bell,
      .resize = nullptr,
      .sb_pushline = nullptr,
      .sb_popline = nullptr,
  };
};

Emulator::Emulator(int rows, int cols) : rows_(rows), cols_(cols) {
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  // From here libvterm holds the address of this object, so it must stay where it is; the header
  // deletes the copies for that reason.
  vterm_output_set_callback(vt_, EmulatorCallbacks::output, this);
  screen_ = vterm_obtain_screen(vt_);
  // Without this libvterm refuses the switch to the alternate screen, and alt_screen_ would never
  // become true.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_set_callbacks(screen_, &EmulatorCallbacks::kScreen, this);
  // Comes after the callbacks are set, so the properties the reset announces are recorded too.
  vterm_screen_reset(screen_, 1);
  set_vga_palette(vt_);
}

Emulator::~Emulator() {
  // Frees the screen and the state along with the terminal, so screen_ is not released separately.
  vterm_free(vt_);
}

void Emulator::feed(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

std::string Emulator::take_replies() {
  return std::exchange(replies_, {});
}

std::optional<bool> Emulator::dec_mode(int mode) {
  // The answer arrives in replies_ like any other. Replies still meant for the program are set
  // aside first and put back afterwards, so the query leaves no trace in take_replies(). For mode
  // 7 when set, the answer is ESC[?7;1$y, `head` is ESC[?7; and `value` is '1'.
  const std::string held = std::exchange(replies_, {});
  feed("\x1b[?" + std::to_string(mode) + "$p");
  const std::string reply = std::exchange(replies_, held);
  // CSI ? mode ; value $ y: 1 set, 2 reset, 0 not recognised.
  const std::string head = "\x1b[?" + std::to_string(mode) + ";";
  // The size check makes sure there is a character after `head` to read.
  if (!reply.starts_with(head) || reply.size() < head.size() + 1) return std::nullopt;
  const char value = reply[head.size()];
  // 3 and 4 mean permanently set and permanently reset.
  if (value == '1' || value == '3') return true;
  if (value == '2' || value == '4') return false;
  return std::nullopt;
}

void Emulator::resize(int rows, int cols) {
  // The bounds checks in text() and cell() rely on these two matching libvterm's size.
  rows_ = rows, cols_ = cols;
  vterm_set_size(vt_, rows, cols);
}

std::string Emulator::text(int row, int first_col, int last_col) const {
  std::string out;
  if (row < 1 || row > rows_) return out;
  for (int col = std::max(first_col, 1); col <= std::min(last_col, cols_); ++col) {
    VTermScreenCell c;
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c);
    // A double-width character has already been written from its first column; a blank here would
    // add a character that is not on the screen.
    if (c.chars[0] == kWideContinuation) continue;
    if (c.chars[0] == 0) out += ' ';
    // A cell can hold a base character with combining marks; the list ends at a 0 or when the
    // array is full.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) {
      append_utf8(out, c.chars[i]);
    }
  }
  return out;
}

std::string Emulator::row_text(int row) const {
  std::string out = text(row, 1, cols_);
  // On a blank row find_last_not_of gives npos, and npos + 1 is 0, so the whole row is erased.
  out.erase(out.find_last_not_of(' ') + 1);
  return out;
}

Cell Emulator::cell(int row, int col) const {
  Cell out;
  if (row < 1 || row > rows_ || col < 1 || col > cols_) return out;
  VTermScreenCell c;
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c);
  // The right half of a wide character stays a blank glyph but still gets its colours. Combining
  // marks are left out.
  if (c.chars[0] != 0 && c.chars[0] != kWideContinuation) out.glyph = c.chars[0];
  out.fg = to_colour(screen_, c.fg, true);
  out.bg = to_colour(screen_, c.bg, false);
  out.bold = c.attrs.bold;
  out.blink = c.attrs.blink;
  out.reverse = c.attrs.reverse;
  out.underline = c.attrs.underline != VTERM_UNDERLINE_OFF;
  return out;
}

std::optional<Position> Emulator::find_text(std::string_view wanted) const {
  for (int row = 1; row <= rows_; ++row) {
    // Grow the row a column at a time so a match maps back to its column.
    std::string line;
    std::vector<int> col_at;  // column of each byte of line
    for (int col = 1; col <= cols_; ++col) {
      std::string glyph = text(row, col, col);
      line += glyph;
      // Repeats the column once for each byte: "é x" gives {1, 1, 2, 3}, so "x" found at byte 3 is
      // in column 3. The second half of a wide character adds nothing to either list.
      col_at.insert(col_at.end(), glyph.size(), col);
    }
    size_t at = line.find(wanted);
    // An empty `wanted` matches at byte 0; the size check keeps the lookup inside col_at if the
    // row gave no bytes.
    if (at != std::string::npos && at < col_at.size()) return Position{row, col_at[at]};
  }
  return std::nullopt;
}

Position Emulator::cursor() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return {pos.row + 1, pos.col + 1};
}

std::string Emulator::dump() const {
  std::ostringstream out;
  for (int row = 1; row <= rows_; ++row) {
    char number[16];
    std::snprintf(number, sizeof number, "%2d|", row);
    out << number << row_text(row) << '\n';
  }
  out << "cursor " << cursor() << (cursor_visible_ ? " shown" : " hidden")
      << (alt_screen_ ? ", alternate screen" : "") << '\n';
  return out.str();
}

std::ostream& operator<<(std::ostream& out, Rgb rgb) {
  // Exactly "#", six digits and the closing zero.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb.red, rgb.green, rgb.blue);
  return out << text;
}

std::ostream& operator<<(std::ostream& out, Position pos) {
  return out << '(' << pos.row << ',' << pos.col << ')';
}

}  // namespace e2e

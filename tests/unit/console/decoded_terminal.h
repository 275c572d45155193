#pragma once
// A tiny terminal for the renderer's tests: it takes the few sequences the
// renderer sends (CUP, SGR, DECSTBM, SU, SD, ED, EL, ECH, REP, cursor visibility,
// LF, BEL, UTF-8, the VT100's line graphics by ESC ( 0 or SO after
// ESC ) 0) and rebuilds the grid, counting what a test asks about and anything it does
// not know. Behaves as xterm does: deferred wrap, back-colour erase.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace console::testing {

struct Pen {
  int fg = -1;  // ANSI index 0-15, 0x1000000 | RGB for 24-bit, -1 default
  int bg = -1;
  bool blink = false;
  bool bold = false;
  bool reverse = false;
  friend bool operator==(const Pen&, const Pen&) = default;
};

struct TermCell {
  char32_t ch = U'S';  // the shell's text by default
  Pen pen;
};

class DecodedTerminal {
 public:
  DecodedTerminal(int rows, int cols)
      : rows_(rows), cols_(cols), bottom_(rows), cells_(static_cast<size_t>(rows * cols)) {}

  void feed(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) i = step(bytes, i);
  }

  const TermCell& at(int r, int c) const {
    return cells_[static_cast<size_t>((r - 1) * cols_ + c - 1)];
  }
  TermCell& at(int r, int c) { return cells_[static_cast<size_t>((r - 1) * cols_ + c - 1)]; }
  int row = 1, col = 1;  // the cursor
  bool wrap_pending = false;
  bool cursor_visible = true;
  bool bce = true;  // erased cells take the pen's background; else the default colours
  int cups = 0, sgrs = 0, regions = 0, line_feeds = 0, bells = 0, erases = 0, scrolls = 0;
  int repeats = 0;
  int charset_switches = 0;
  int non_ascii = 0;   // characters sent outside ASCII  // the line graphics switched on or off
  int self_wraps = 0;  // glyphs written with a wrap pending: the terminal wrapped on its own
  int unknown = 0;     // bytes or sequences the renderer should not send
  Pen pen;

 private:
  size_t step(std::string_view b, size_t i) {
    auto c = static_cast<unsigned char>(b[i]);
    if (c == 0x1b && i + 2 < b.size() && (b[i + 1] == '(' || b[i + 1] == ')'))
      return designate(b[i + 1] == '(' ? g0_graphics_ : g1_graphics_, b[i + 2]), i + 3;
    if (c == 0x1b) return csi(b, i);
    if (c == 0x0e || c == 0x0f) return ++charset_switches, shifted_ = c == 0x0e, i + 1;
    if (c == '\n') return line_feed(), i + 1;
    if (c == '\a') return ++bells, i + 1;
    if (c < 0x20 || c == 0x7f) return ++unknown, i + 1;
    return utf8(b, i);
  }

  size_t utf8(std::string_view b, size_t i) {
    auto c = static_cast<unsigned char>(b[i]);
    int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t ch = len == 1 ? c : c & (0x7F >> len);
    for (int k = 1; k < len; ++k) ch = ch << 6 | (static_cast<unsigned char>(b[i + k]) & 0x3F);
    if (len > 1) ++non_ascii;
    put(ch);
    return i + static_cast<size_t>(len);
  }

  void designate(bool& set, char final) {
    if (final != '0' && final != 'B') ++unknown;
    set = final == '0';
    ++charset_switches;
  }

  // What the VT100's graphics show for the letters the renderer uses.
  static char32_t graphic(char32_t ch) {
    constexpr std::string_view kNames = "qxlkmjtuvwna0";
    constexpr char32_t kShown[] = {U'─', U'│', U'┌', U'┐', U'└', U'┘', U'├',
                                   U'┤', U'┴', U'┬', U'┼', U'▒', U'█'};
    const size_t at = ch < 0x80 ? kNames.find(static_cast<char>(ch)) : std::string_view::npos;
    return at == std::string_view::npos ? ch : kShown[at];
  }

  void put(char32_t ch) {
    if (shifted_ ? g1_graphics_ : g0_graphics_) ch = graphic(ch);
    if (wrap_pending) {
      ++self_wraps;
      col = 1, wrap_pending = false;
      line_feed();
    }
    at(row, col) = TermCell{ch, pen};
    last_ = ch;
    if (col < cols_)
      ++col;
    else
      wrap_pending = true;
  }

  void line_feed() {
    ++line_feeds;
    wrap_pending = false;
    if (row != bottom_) {
      if (row < rows_) ++row;
      return;
    }
    scroll_up();
  }

  // The region's rows moved up or down one, a blank row coming in.
  void scroll_up() {
    for (int r = 1; r < bottom_; ++r)
      for (int c = 1; c <= cols_; ++c) at(r, c) = at(r + 1, c);
    for (int c = 1; c <= cols_; ++c) at(bottom_, c) = erased();
  }
  void scroll_down() {
    for (int r = bottom_; r > 1; --r)
      for (int c = 1; c <= cols_; ++c) at(r, c) = at(r - 1, c);
    for (int c = 1; c <= cols_; ++c) at(1, c) = erased();
  }

  TermCell erased() const { return TermCell{U' ', Pen{-1, bce ? pen.bg : -1}}; }

  void erase(int row_at, int first_col, int last_col) {
    for (int c = first_col; c <= std::min(last_col, cols_); ++c) at(row_at, c) = erased();
  }

  size_t csi(std::string_view b, size_t i) {
    if (i + 1 >= b.size() || b[i + 1] != '[') return ++unknown, i + 1;
    size_t j = i + 2;
    bool private_mode = j < b.size() && b[j] == '?';
    if (private_mode) ++j;
    std::vector<int> params{0};
    bool given = false;
    for (; j < b.size() && ((b[j] >= '0' && b[j] <= '9') || b[j] == ';'); ++j) {
      if (b[j] == ';')
        params.push_back(0);
      else
        params.back() = params.back() * 10 + (b[j] - '0'), given = true;
    }
    if (j >= b.size()) return ++unknown, j;
    if (!given && params.size() == 1) params.clear();
    final_byte(b[j], private_mode, params);
    return j + 1;
  }

  static int param(const std::vector<int>& p, size_t n, int fallback) {
    return n < p.size() && p[n] != 0 ? p[n] : fallback;
  }

  void final_byte(char f, bool private_mode, const std::vector<int>& p) {
    if (private_mode && p == std::vector<int>{25} && (f == 'h' || f == 'l')) {
      cursor_visible = f == 'h';
    } else if (!private_mode && f == 'H') {
      ++cups;
      row = param(p, 0, 1), col = param(p, 1, 1), wrap_pending = false;
      if (row > rows_ || col > cols_) ++unknown;  // beyond the terminal: the renderer clips
      row = std::min(row, rows_), col = std::min(col, cols_);
    } else if (!private_mode && f == 'm') {
      ++sgrs;
      sgr(p.empty() ? std::vector<int>{0} : p);
    } else if (!private_mode && f == 'J' && p == std::vector<int>{1}) {
      ++erases;
      for (int r = 1; r < row; ++r) erase(r, 1, cols_);  // ED 1: up to the cursor, inclusive
      erase(row, 1, col);
    } else if (!private_mode && f == 'J' && p.empty()) {
      ++erases;
      erase(row, col, cols_);  // ED 0: from the cursor, inclusive
      for (int r = row + 1; r <= rows_; ++r) erase(r, 1, cols_);
    } else if (!private_mode && f == 'J' && p == std::vector<int>{2}) {
      ++erases;
      for (int r = 1; r <= rows_; ++r) erase(r, 1, cols_);  // ED 2: all; the cursor stays
    } else if (!private_mode && f == 'b') {
      ++repeats;  // REP: the last character again, as if printed
      for (int n = param(p, 0, 1); n > 0; --n) put(last_);
    } else if (!private_mode && (f == 'S' || f == 'T')) {
      ++scrolls;
      for (int n = param(p, 0, 1); n > 0; --n) f == 'S' ? scroll_up() : scroll_down();
    } else if (!private_mode && f == 'K' && p.empty()) {
      ++erases;
      erase(row, col, cols_);  // EL 0
    } else if (!private_mode && f == 'X') {
      ++erases;
      erase(row, col, col + param(p, 0, 1) - 1);  // ECH: the cursor stays
    } else if (!private_mode && f == 'r') {
      ++regions;
      bottom_ = param(p, 1, rows_);
      if (param(p, 0, 1) != 1) ++unknown;  // the renderer's regions start at row 1
      row = col = 1, wrap_pending = false;
    } else {
      ++unknown;
    }
  }

  void sgr(const std::vector<int>& p) {
    for (size_t k = 0; k < p.size(); ++k) {
      int n = p[k];
      if (n == 0)
        pen = Pen{};
      else if (n == 1)
        pen.bold = true;
      else if (n == 5)
        pen.blink = true;
      else if (n == 7)
        pen.reverse = true;
      else if (n == 25)
        pen.blink = false;
      else if (n >= 30 && n <= 37)
        pen.fg = n - 30;
      else if (n >= 90 && n <= 97)
        pen.fg = n - 90 + 8;
      else if (n >= 40 && n <= 47)
        pen.bg = n - 40;
      else if ((n == 38 || n == 48) && k + 4 < p.size() && p[k + 1] == 2) {
        int rgb = 0x1000000 | p[k + 2] << 16 | p[k + 3] << 8 | p[k + 4];
        (n == 38 ? pen.fg : pen.bg) = rgb;
        k += 4;
      } else {
        ++unknown;
      }
    }
  }

  int rows_, cols_;
  int bottom_;                                      // the scroll region's last row
  char32_t last_ = U' ';                            // the last character printed, for REP
  bool g0_graphics_ = false, g1_graphics_ = false;  // the sets designated
  bool shifted_ = false;                            // SO: G1 in use
  std::vector<TermCell> cells_;
};

}  // namespace console::testing

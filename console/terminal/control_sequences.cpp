#include "console/terminal/control_sequences.h"

namespace console::control {

// By hand rather than through std::to_string: a frame appends many of these,
// and this allocates nothing.
void append_number(std::string& out, int n) {
  char digits[12];
  int len = 0;
  do digits[len++] = static_cast<char>('0' + n % 10);
  while ((n /= 10) > 0);
  while (len > 0) out += digits[--len];
}

void append_cursor_position(std::string& out, int row, int col) {
  out += kCsi;
  append_number(out, row);
  if (col != 1) {
    out += ';';
    append_number(out, col);
  }
  out += 'H';
}

void append_erase_characters(std::string& out, int count) {
  out += kCsi;
  append_number(out, count);
  out += 'X';
}

void append_scroll_region(std::string& out, int bottom) {
  out += kCsi;
  out += "1;";
  append_number(out, bottom);
  out += 'r';
}

void append_repeat(std::string& out, int count) {
  out += kCsi;
  append_number(out, count);
  out += 'b';
}

void append_scroll_up(std::string& out, int count) {
  out += kCsi;
  append_number(out, count);
  out += 'S';
}

void append_scroll_down(std::string& out, int count) {
  out += kCsi;
  append_number(out, count);
  out += 'T';
}

}  // namespace console::control

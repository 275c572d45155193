#pragma once
// Whole-program tests of VELTIS: the program on an in-memory console, and
// the screen that a test expects, compared cell by cell.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "console/test_console.h"
#include "notice/veltis.h"

namespace veltis_test {

inline constexpr uint8_t kPaint = 31, kBox = 63, kShadow = 7;

// A test backend whose user presses the break key once the scripted keys
// are used up, so that the program ends where it waits and the test sees
// the screen as the user saw it.
class BreakWhenKeysRunOut : public console::TestBackend {
 public:
  bool wait_for_input() override {
    if (keys.empty()) throw console::ProgramEnd{0, true};
    return true;
  }
};

// VELTIS stopped by the break key during its wait.
struct NoticeAtWait {
  explicit NoticeAtWait(const code_pages::CodePage& page = code_pages::standard())
      : con(backend, page) {}

  BreakWhenKeysRunOut backend;
  console::Console con;

  console::ProgramEnd run(std::string_view command_line, std::string_view typed = "") {
    for (unsigned char byte : typed) backend.keys.push_back(byte);
    try {
      veltis::run(con, command_line);
    } catch (const console::ProgramEnd& end) {
      return end;
    }
    return {};
  }
};

// The screen as a test expects it: painted, then whatever the test puts on it.
class ExpectedScreen {
 public:
  ExpectedScreen() { cells_.fill(console::Cell{' ', kPaint}); }

  // text along the row from col, each character in attr.
  void put(int row, int col, std::string_view text, uint8_t attr) {
    for (unsigned char ch : text) cells_[index(row, col++)] = console::Cell{ch, attr};
  }
  void put(int row, int col, char ch, uint8_t attr) { put(row, col, std::string(1, ch), attr); }

  // The notice box's frame and shadow from the left edge and the interior width.
  void box(int left, int width) {
    put(10, left, '\xda' + std::string(static_cast<size_t>(width), '\xc4') + '\xbf', kBox);
    for (int row = 11; row <= 16; ++row)
      put(row, left, '\xb3' + std::string(static_cast<size_t>(width), ' ') + '\xb3', kBox);
    put(17, left, '\xc0' + std::string(static_cast<size_t>(width), '\xc4') + '\xd9', kBox);
    for (int row = 11; row <= 17; ++row) put(row, left + width + 2, ' ', kShadow);
    put(18, left + 1, std::string(static_cast<size_t>(width + 2), ' '), kShadow);
  }

  console::Cell cell(int row, int col) const { return cells_[index(row, col)]; }

 private:
  static size_t index(int row, int col) { return static_cast<size_t>((row - 1) * 80 + col - 1); }
  std::array<console::Cell, console::kCells> cells_;
};

// One letter an attribute, so that a row's attributes read as a text.
inline char attr_letter(uint8_t attr) {
  switch (attr) {
    case kPaint:
      return 'b';
    case kBox:
      return 'c';
    case kShadow:
      return 'k';
    default:
      return '?';
  }
}

// Compares every row's characters and attributes, reporting each row that differs.
inline void expect_screen(const console::Screen& screen, const ExpectedScreen& expected) {
  for (int row = 1; row <= console::kRows; ++row) {
    std::string got_text, want_text, got_attr, want_attr;
    for (int col = 1; col <= console::kCols; ++col) {
      got_text += static_cast<char>(screen.cell(row, col).ch);
      want_text += static_cast<char>(expected.cell(row, col).ch);
      got_attr += attr_letter(screen.cell(row, col).attr);
      want_attr += attr_letter(expected.cell(row, col).attr);
    }
    EXPECT_EQ(got_text, want_text) << "characters of row " << row;
    EXPECT_EQ(got_attr, want_attr) << "attributes of row " << row;
  }
}

}  // namespace veltis_test

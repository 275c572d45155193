#include "notice/notice_box.h"

#include <gtest/gtest.h>

#include "console/test_console.h"
#include "notice/notice_geometry.h"
#include "notice/notice_lines.h"

namespace veltis {
namespace {

constexpr uint8_t kOther = 0x4E;  // yellow on red: neither the paint nor the box

uint8_t pattern(int row, int col) {
  return static_cast<uint8_t>(33 + (row * 80 + col) % 200);
}

// Whatever the box covered comes back in the paint attribute; no other cell
// changes, neither beside the region nor below it.
TEST(NoticeBox, RestorePutsBackTheSavedCharactersOfTheRegionOnly) {
  for (std::string command_line : {std::string(), "/0" + std::string(66, 'x')}) {
    SCOPED_TRACE(command_line);
    console::TestConsole t;
    console::Console& con = t.console();
    for (int16_t row = 1; row <= 25; ++row)
      for (int16_t col = 1; col <= 80; ++col)
        con.write_at(std::string(1, static_cast<char>(pattern(row, col))), row, col, kOther);
    NoticeLines lines = notice_lines(command_line);
    BoxGeometry g = box_geometry(lines);
    restore_region(con, g, draw_box(con, g, lines));
    for (int row = 1; row <= 25; ++row)
      for (int col = 1; col <= 80; ++col) {
        bool in_region = row >= 10 && row <= 19 && col >= g.left && col <= shadow_column(g);
        console::Cell cell = t.screen().cell(row, col);
        EXPECT_EQ(cell.ch, pattern(row, col)) << row << "," << col;
        EXPECT_EQ(cell.attr, in_region ? 31 : kOther) << row << "," << col;
      }
  }
}

}  // namespace
}  // namespace veltis

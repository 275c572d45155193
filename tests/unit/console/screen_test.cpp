#include "console/screen/screen.h"

#include <gtest/gtest.h>

#include <string>

namespace console {
namespace {

// Column c lands at index c - 1, so substr(74) begins at column 75.
std::string row_chars(const Screen& s, int row) {
  std::string out;
  for (int c = 1; c <= kCols; ++c) out.push_back(static_cast<char>(s.cell(row, c).ch));
  return out;
}

TEST(WriteAt, FollowsLinearOrderAcrossRowEnds) {
  Screen s;
  // Six characters fill columns 75 to 80 and four go on in row 6, which leaves (6, 5) with its
  // initial blank and attribute 7.
  s.write_at("ABCDEFGHIJ", 5, 75, 31);
  EXPECT_EQ(row_chars(s, 5).substr(74), "ABCDEF");
  EXPECT_EQ(row_chars(s, 6).substr(0, 5), "GHIJ ");
  EXPECT_EQ(s.cell(6, 4).attr, 31);
  EXPECT_EQ(s.cell(6, 5).attr, 7);
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.cursor_col(), 1);
}

TEST(WriteAt, BottomRowDoesNotScrollAndControlsAreGlyphs) {
  Screen s;
  s.write_at(std::string(80, 'x'), 25, 1, 7);
  s.write_at("a\r\nb", 1, 1, 7);
  EXPECT_EQ(row_chars(s, 25), std::string(80, 'x'));
  EXPECT_EQ(row_chars(s, 1).substr(0, 4), "a\r\nb");
  EXPECT_EQ(s.pending_scrolls(), 0);
}

TEST(WriteAt, NeverWritesOutsideTheBuffer) {
  Screen s;
  s.write_at("abc", 1, -1, 7);  // two cells before the buffer, then column 1
  EXPECT_EQ(s.cell(1, 1).ch, 'c');
  s.write_at("xyz", 25, 79, 7);  // the last cell falls past the buffer
  EXPECT_EQ(s.cell(25, 79).ch, 'x');
  EXPECT_EQ(s.cell(25, 80).ch, 'y');
  s.write_at("q", 0, 80, 7);  // row 0, column 80 is the cell before row 1, column 1
  EXPECT_EQ(s.cell(1, 1).ch, 'c');
  // Column 0 of row 1 is that same cell before the buffer, reached another way.
  s.write_at("q", 1, 0, 7);
  EXPECT_EQ(s.cell(1, 1).ch, 'c');
}

TEST(Teletype, CharactersKeepTheAttributeOfTheirCells) {
  Screen s;
  s.write_at(std::string(80, ' '), 3, 1, 31);
  s.locate(3, 1);
  s.teletype("Hi");
  EXPECT_EQ(s.cell(3, 1), (Cell{'H', 31}));
  EXPECT_EQ(s.cell(3, 2), (Cell{'i', 31}));
  EXPECT_EQ(s.cursor_col(), 3);
}

TEST(Teletype, ControlBytes) {
  Screen s;
  s.locate(4, 5);
  // A line feed keeps the column: A leaves the cursor in column 2, so B lands at (5, 2).
  s.teletype("\rA\nB");
  EXPECT_EQ(s.cell(4, 1).ch, 'A');
  EXPECT_EQ(s.cell(5, 2).ch, 'B');
  s.teletype("\b\b\bC");  // back, but not past column 1, without erasing
  EXPECT_EQ(s.cell(5, 1).ch, 'C');
  EXPECT_EQ(s.cell(5, 2).ch, 'B');
  s.teletype("\a");
  EXPECT_EQ(s.pending_bells(), 1);
  EXPECT_EQ(s.cursor_col(), 2);
}

TEST(Teletype, TabAdvancesWithBlanksToNextEighthColumn) {
  Screen s;
  s.write_at("xxxxxxxxxxxx", 1, 1, 7);
  s.locate(1, 3);
  // From column 3 the blanks cover columns 3 to 8; the x in column 9 stays.
  s.teletype('\t');
  EXPECT_EQ(s.cursor_col(), 9);
  EXPECT_EQ(row_chars(s, 1).substr(0, 10), "xx      xx");
  s.teletype('\t');
  EXPECT_EQ(s.cursor_col(), 17);
}

TEST(Teletype, WrapsPastColumn80AndScrollsFromRow25) {
  Screen s;
  s.write_at("top", 1, 1, 7);
  s.write_at(std::string(80, ' '), 25, 1, 31);
  s.locate(25, 79);
  s.teletype("ab");  // column 80 written: the wrap is immediate and scrolls
  EXPECT_EQ(s.pending_scrolls(), 1);
  EXPECT_EQ(s.cursor_row(), 25);
  EXPECT_EQ(s.cursor_col(), 1);
  EXPECT_EQ(s.cell(24, 79).ch, 'a');
  EXPECT_EQ(s.cell(24, 80).ch, 'b');
  EXPECT_EQ(row_chars(s, 25), std::string(80, ' '));
  // The new row takes the attribute of the cell the cursor stood on.
  EXPECT_EQ(s.cell(25, 1).attr, 31);
  EXPECT_EQ(s.cell(1, 1).ch, ' ');
}

TEST(Teletype, LineFeedOnRow25ScrollsInTheCursorCellsAttribute) {
  Screen s;
  // Only column 10 gets 0x4E, so finding it at both ends of the new row shows that the cursor's
  // cell supplied it.
  s.write_at(" ", 25, 10, 0x4E);
  s.locate(25, 10);
  s.teletype('\n');
  EXPECT_EQ(s.cell(24, 10).attr, 0x4E);
  EXPECT_EQ(s.cell(25, 1).attr, 0x4E);
  EXPECT_EQ(s.cell(25, 80).attr, 0x4E);
  EXPECT_EQ(s.cursor_col(), 10);
}

TEST(Teletype, OffScreenCursorIsBroughtOntoTheScreen) {
  Screen s;
  // Row 0 becomes 1 and column 90 becomes 80; writing there then wraps to row 2.
  s.locate(0, 90);
  s.teletype('z');
  EXPECT_EQ(s.cell(1, 80).ch, 'z');
  EXPECT_EQ(s.cursor_row(), 2);
  EXPECT_EQ(s.cursor_col(), 1);
}

TEST(Screen, ClearAndChanges) {
  Screen s;
  s.write_at("abc", 2, 2, 31);
  s.locate(9, 9);
  s.take_changes();
  s.clear();
  EXPECT_EQ(s.cell(2, 2), Cell{});
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.cursor_col(), 1);
  EXPECT_TRUE(s.touched().all());
}

TEST(Screen, TouchedCellsScrollWithTheirContent) {
  Screen s;
  s.take_changes();
  s.write_at("a", 10, 1, 7);
  s.locate(25, 1);
  s.teletype('\n');
  // The write touched index 9 * 80 = 720, and the scroll moves that mark to 640. Index 720 takes
  // over the untouched state of the row below, and the blank row scrolled in counts as touched.
  EXPECT_TRUE(s.touched().test(8 * kCols));  // row 9 now
  EXPECT_FALSE(s.touched().test(9 * kCols));
  EXPECT_TRUE(s.touched().test(24 * kCols));
}

}  // namespace
}  // namespace console

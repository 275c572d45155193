#include "notice/veltis.h"

#include <gtest/gtest.h>

#include "console/test_console.h"
#include "tests/unit/notice/notice_screen.h"

namespace veltis_test {
namespace {

const std::string kTitle = "Valtrine Mendrova Simulations Demo";
const std::string kRule(33, '-');
const std::string kLine3 = "This demo illustrates the Mendrova Simulations";
const std::string kLine4 = "Module. This module is an add-on for your current";
const std::string kLine5 = "Mendrova Data Analysis program.";
const std::string kPrompt = "Press Enter";

// A box from column left, width wide, with every line but the title: the
// rule and line 4 stay where the default box has them whatever the width,
// line 3 is centred by its own length, and the lower lines line up under
// line 4.
ExpectedScreen box_without_title(int left, int width, int line3_col,
                                 std::string_view prompt = kPrompt) {
  ExpectedScreen s;
  s.box(left, width);
  s.put(12, 22, kRule, kBox);
  s.put(13, line3_col, kLine3, kBox);
  s.put(14, 14, kLine4, kBox);
  s.put(15, 14, kLine5, kBox);
  s.put(16, 14, " ", kBox);
  s.put(17, 14, prompt, kBox);
  return s;
}

// The default box of the worked table, without its title.
ExpectedScreen default_box() {
  return box_without_title(9, 59, 15);
}

void expect_cursor(const console::Screen& screen, int row, int col) {
  EXPECT_EQ(screen.cursor_row(), row);
  EXPECT_EQ(screen.cursor_col(), col);
}

TEST(NoticeWait, DefaultBox) {
  NoticeAtWait n;
  console::ProgramEnd end = n.run("");
  EXPECT_TRUE(end.by_break);
  ExpectedScreen want = default_box();
  want.put(11, 21, kTitle, kBox);
  expect_screen(n.con.screen(), want);
  expect_cursor(n.con.screen(), 17, 25);
}

TEST(NoticeWait, EmptyTitleLeavesRowElevenBlankInTheSameBox) {
  for (const char* command_line : {"/0", "/0/", "/0~~5"}) {
    SCOPED_TRACE(command_line);
    NoticeAtWait n;
    n.run(command_line);
    expect_screen(n.con.screen(), default_box());
    expect_cursor(n.con.screen(), 17, 25);
  }
}

TEST(NoticeWait, TitleWithALeadingBlankKeepsIt) {
  NoticeAtWait n;
  n.run("/0 InforMation");
  ExpectedScreen want = default_box();
  want.put(11, 32, " InforMation", kBox);
  expect_screen(n.con.screen(), want);
}

// The box widens to 70 columns; the lower lines stay under line 4, and the
// cursor, at column 20, stands inside the prompt, so typing overwrites it.
// A command line in UTF-8 shows its letters in the code page, each in one
// cell, so that the title is centred by its characters; any other command
// line is taken byte for byte.
TEST(NoticeWait, AUtf8CommandLineShowsItsLetters) {
  struct Case {
    int page;
    std::string command_line;
    std::string title;  // as the code page's bytes
  };
  const Case cases[] = {
      {437,
       "/0Gr\xC3\xBC\xC3\x9F"
       "e",
       "Gr\x81\xE1"
       "e"},
      {437,
       "/0Gr\x81\xE1"
       "e",
       "Gr\x81\xE1"
       "e"},
      {437, "/0\xD0\x9F\xC3\xBC", "?\x81"},  // no Cyrillic in 437
      {866, "/0\xD0\x9F\xD1\x80\xD0\xB8", "\x8F\xE0\xA8"},
  };
  for (const Case& c : cases) {
    NoticeAtWait n(*code_pages::numbered(c.page));
    n.run(c.command_line);
    ExpectedScreen want = default_box();
    want.put(11, 38 - static_cast<int>(c.title.size()) / 2, c.title, kBox);
    expect_screen(n.con.screen(), want);
  }
}

TEST(NoticeWait, SixtyCharacterTitleAndTypingOverThePrompt) {
  std::string title = "A" + std::string(58, '=') + "Z";
  NoticeAtWait n;
  n.run("/0" + title, "xyz");
  ExpectedScreen want = box_without_title(4, 70, 16, "Press xyzer");
  want.put(11, 9, title, kBox);
  expect_screen(n.con.screen(), want);
  expect_cursor(n.con.screen(), 17, 23);
}

// Cut to 66 characters, the title gives the widest box that fits: columns 1
// to 78 and the shadow on column 79; column 80 keeps the paint.
TEST(NoticeWait, LongTitleIsCutAndTheBoxStaysOnTheScreen) {
  std::string title;
  for (int i = 0; i < 100; ++i) title += static_cast<char>('a' + i % 26);
  NoticeAtWait n;
  n.run("/0" + title);
  ExpectedScreen want = box_without_title(1, 76, 16);
  want.put(11, 6, title.substr(0, 66), kBox);
  expect_screen(n.con.screen(), want);
  expect_cursor(n.con.screen(), 17, 17);
}

TEST(NoticeFinish, PaintedScreenAndCursorAtTheBottom) {
  for (std::string command_line : {std::string(), std::string("/0 Title"),
                                   "/0" + std::string(60, 'x'), "/0" + std::string(120, 'x')}) {
    SCOPED_TRACE(command_line);
    console::TestConsole t;
    t.type("\r");
    console::ProgramEnd end = t.run([&](console::Console& con) { veltis::run(con, command_line); });
    EXPECT_EQ(end.code, 0);
    EXPECT_FALSE(end.by_break);
    expect_screen(t.screen(), ExpectedScreen());
    expect_cursor(t.screen(), 25, 1);
    EXPECT_EQ(t.output(), "\r\n");  // only the end of the typed line
    EXPECT_EQ(t.backend().erased_ends, 0) << "the painted screen stands";
  }
}

// Seventy typed characters from row 17, column 25: 56 to the end of row 17,
// the rest on row 18 from column 1.
const int kTyped = 70;
std::string typed_line() {
  std::string line;
  for (int k = 0; k < kTyped; ++k) line += static_cast<char>('0' + k % 10);
  return line;
}
int typed_row(int k) {
  return k < 56 ? 17 : 18;
}
int typed_col(int k) {
  return k < 56 ? 25 + k : k - 55;
}

TEST(NoticeWait, TypedCharactersKeepTheAttributeOfTheirCells) {
  NoticeAtWait n;
  n.run("", typed_line());
  ExpectedScreen want = default_box();
  want.put(11, 21, kTitle, kBox);
  std::string line = typed_line();
  for (int k = 0; k < kTyped; ++k) {
    int row = typed_row(k), col = typed_col(k);
    want.put(row, col, line[static_cast<size_t>(k)], want.cell(row, col).attr);
  }
  expect_screen(n.con.screen(), want);
}

// The restore covers columns 9 to 70 of rows 10 to 19; echoes outside stay.
TEST(NoticeFinish, TypedCharactersBeyondTheRegionStay) {
  console::TestConsole t;
  t.type(typed_line() + "\r");
  t.run([](console::Console& con) { veltis::run(con, ""); });
  ExpectedScreen want;
  std::string line = typed_line();
  for (int k = 0; k < kTyped; ++k) {
    int row = typed_row(k), col = typed_col(k);
    if (col < 9 || col > 70) want.put(row, col, line[static_cast<size_t>(k)], kPaint);
  }
  expect_screen(t.screen(), want);
  expect_cursor(t.screen(), 25, 1);
}

}  // namespace
}  // namespace veltis_test

#include "console/terminal/cursor_report.h"

#include <gtest/gtest.h>

#include "console/keys/key_decoder.h"

namespace console {
namespace {

TEST(CursorReport, NoReplyYet) {
  for (const char* bytes : {"", "ab", "x\033[12;4", "\033[12;40R", "\033[12;40R\033[?6", "\033"}) {
    const CursorReport r = read_cursor_report(bytes);
    EXPECT_FALSE(r.answered) << testing::PrintToString(bytes);
    EXPECT_EQ(r.typed, bytes);  // everything so far, should the caller give up
  }
}

struct Case {
  const char* bytes;  // read since the requests
  bool has_position;  // a report came
  int row, col;       // its position
  const char* typed;  // the rest, for the key decoder
};

TEST(CursorReport, Answered) {
  const Case cases[] = {
      {"\033[12;40R\033[?62;22c", true, 12, 40, ""},
      {"x\033[A\033[5;1Ry\033[?1;2cz", true, 5, 1, "x\033[Ayz"},  // typed before, between, after
      {"\033[1;2R\033[7;3R\033[?6c", true, 7, 3, "\033[1;2R"},    // a Shift+F3 before the report
      {"\033[3;3R\033[?6c\033[1;2R", true, 3, 3, "\033[1;2R"},    // and one after the reply
      {"\033[25;81R\033[?1;0c", true, 25, 80, ""},                // a wrap pending
      {"\033[30;12R\033[?1;0c", true, 30, 12, ""},                // below row 25: as it is
      {"q\033[?1;2c", false, 0, 0, "q"},                          // no position report
      {"\033[;5R\033[0;1R\033[?c", false, 0, 0, "\033[;5R\033[0;1R"},  // not positions
      {"\033\033[B\033[2;2R\033[?6c", true, 2, 2, "\033\033[B"},       // an Alt+Down before it
  };
  for (const Case& c : cases) {
    const CursorReport r = read_cursor_report(c.bytes);
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_TRUE(r.answered);
    EXPECT_EQ(r.has_position, c.has_position);
    EXPECT_EQ(r.row, c.row);
    EXPECT_EQ(r.col, c.col);
    EXPECT_EQ(r.typed, c.typed);
  }
}

// The typed bytes decode as the keys that were pressed while the reply came.
TEST(CursorReport, TypedBytesReachTheKeys) {
  const CursorReport r = read_cursor_report("a\033[1;2R\033[9;9R\033[?6cb");
  KeyDecoder decoder;
  decoder.feed(r.typed, 0);
  EXPECT_EQ(decoder.next(0), 'a');
  EXPECT_EQ(decoder.next(0), -0x56);  // Shift+F3
  EXPECT_EQ(decoder.next(0), 'b');
  EXPECT_EQ(decoder.next(0), 0);
}

}  // namespace
}  // namespace console

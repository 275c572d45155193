#include "console/terminal/size_report.h"

#include <gtest/gtest.h>

#include <string>

#include "console/terminal/late_reply.h"

namespace console {
namespace {

TEST(SizeReport, RequestSavesMovesReportsAndRestores) {
  EXPECT_EQ(size_request(),
            "\x1b"
            "7\x1b[999;999H\x1b[6n\x1b"
            "8");
}

// With the size asked first, the first report is the size; the cursor's
// report before the attributes reply is still the cursor's, and keys typed
// meanwhile stay keys.
TEST(SizeReport, TheFirstReportIsTheSize) {
  const struct {
    std::string bytes;
    int rows, cols;  // 0: none
    int row, col;    // the cursor's
    std::string keys;
  } cases[] = {
      {"\x1b[24;80R\x1b[3;1R\x1b[?6c", 24, 80, 3, 1, ""},
      {"ab\x1b[25;132Rc\x1b[?1u\x1b[3;7R\x1b[?6c", 25, 132, 3, 7, "abc"},
      {"\x1b[0;80R\x1b[1;1R\x1b[?6c", 0, 0, 1, 1, ""},  // a row of 0 is no size
      {"\x1b[?6c", 0, 0, 0, 0, ""},                     // a terminal that reports nothing
  };
  for (const auto& c : cases) {
    LateReply late;
    late.expect(true);
    EXPECT_EQ(late.pass(c.bytes, 0), c.keys) << testing::PrintToString(c.bytes);
    const LateReply::Answer& a = late.answer();
    EXPECT_EQ(a.has_size, c.rows != 0) << testing::PrintToString(c.bytes);
    EXPECT_EQ(a.size_rows, c.rows);
    EXPECT_EQ(a.size_cols, c.cols);
    EXPECT_EQ(a.row, c.row);
    EXPECT_EQ(a.col, c.col);
  }
}

}  // namespace
}  // namespace console

#include "console/terminal/size_report.h"

#include <gtest/gtest.h>

#include <string>

namespace console {
namespace {

TEST(SizeReport, RequestSavesMovesReportsAndRestores) {
  EXPECT_EQ(size_request(),
            "\x1b"
            "7\x1b[999;999H\x1b[6n\x1b"
            "8");
}

// The first position report is the size; the bytes around it stay, keys
// typed meanwhile among them.
TEST(SizeReport, TakenOutOfTheBytes) {
  const struct {
    std::string bytes;
    int rows, cols;  // 0: none
    std::string left;
  } cases[] = {
      {"\x1b[24;80R", 24, 80, ""},
      {"ab\x1b[25;132Rc\x1b[3;1R\x1b[?6c", 25, 132, "abc\x1b[3;1R\x1b[?6c"},
      {"\x1b[A\x1b[0;80R\x1b[1;1R", 1, 1, "\x1b[A\x1b[0;80R"},  // a row of 0 is no report
      {"\x1b[24R\x1b[1;2P", 0, 0, "\x1b[24R\x1b[1;2P"},
      {"\x1b[24;80", 0, 0, "\x1b[24;80"},  // cut short
      {"", 0, 0, ""},
  };
  for (const auto& c : cases) {
    std::string bytes = c.bytes;
    const std::optional<TerminalSize> size = take_size_report(bytes);
    EXPECT_EQ(size.has_value(), c.rows != 0) << testing::PrintToString(c.bytes);
    if (size) {
      EXPECT_EQ(size->rows, c.rows);
      EXPECT_EQ(size->cols, c.cols);
    }
    EXPECT_EQ(bytes, c.left) << testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace console

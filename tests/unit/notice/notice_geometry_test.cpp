/*
 * Checks where the notice box, its text, its shadow and the waiting cursor land for titles of
 * different lengths. A table-driven test turns each command line into lines, derives the geometry
 * from them and compares the columns, while a separate test pins rows and columns for the default
 * lines.
 */
#include "notice/notice_geometry.h"

#include <gtest/gtest.h>

#include <cctype>

#include "notice/notice_lines.h"

namespace veltis {
namespace {

struct GeometryCase {
  std::string name;          // for the report
  std::string command_line;  // gives the title
  int left;                  // the left edge
  int width;                 // interior columns
  int right;                 // the right edge
  int shadow;                // the shadow's column, the region's last
  int title_column;          // where line 1 starts
  int lower_column;          // where lines 5, 6 and 7 start
  int cursor_column;         // the cursor during the wait
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GeometryCase.
void PrintTo(const GeometryCase& c, std::ostream* os) {
  *os << c.name;
}

class Geometry : public testing::TestWithParam<GeometryCase> {};

TEST_P(Geometry, PlacesTheBox) {
  const GeometryCase& c = GetParam();
  NoticeLines lines = notice_lines(c.command_line);
  BoxGeometry g = box_geometry(lines);
  EXPECT_EQ(g.left, c.left);
  EXPECT_EQ(g.width, c.width);
  EXPECT_EQ(right_column(g), c.right);
  EXPECT_EQ(shadow_column(g), c.shadow);
  EXPECT_EQ(line_column(g, lines, 1), c.title_column);
  for (int k = 5; k <= 7; ++k) EXPECT_EQ(line_column(g, lines, k), c.lower_column) << "line " << k;
  EXPECT_EQ(wait_column(g, lines), c.cursor_column);
  // The box, its shadow and the saved region stay on the screen.
  EXPECT_GE(g.left, 1);
  EXPECT_LE(shadow_column(g), 80);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Geometry,
    testing::Values(
        GeometryCase{"default title", "", 9, 59, 69, 70, 21, 14, 25},
        GeometryCase{"empty title", "/0", 9, 59, 69, 70, 38, 14, 25},
        GeometryCase{"leading blank, 12 characters", "/0 Information", 9, 59, 69, 70, 32, 14, 25},
        GeometryCase{"49 characters", "/0" + std::string(49, 'x'), 9, 59, 69, 70, 14, 14, 25},
        GeometryCase{"50 characters", "/0" + std::string(50, 'x'), 9, 60, 70, 71, 14, 14, 25},
        GeometryCase{"51 characters", "/0" + std::string(51, 'x'), 8, 61, 70, 71, 13, 14, 24},
        GeometryCase{"60 characters", "/0" + std::string(60, 'x'), 4, 70, 75, 76, 9, 14, 20},
        GeometryCase{"66 characters", "/0" + std::string(66, 'x'), 1, 76, 78, 79, 6, 14, 17},
        GeometryCase{"67 characters, cut", "/0" + std::string(67, 'x'), 1, 76, 78, 79, 6, 14, 17},
        GeometryCase{"125 characters, cut", "/0" + std::string(125, 'x'), 1, 76, 78, 79, 6, 14,
                     17}),
    [](const testing::TestParamInfo<GeometryCase>& param_info) {
      // GoogleTest wants unique names without blanks or punctuation, so two descriptions must
      // still differ once stripped: "67 characters, cut" becomes "67characterscut".
      std::string name;
      for (char ch : param_info.param.name)
        if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
      return name;
    });

TEST(Geometry, DefaultLinesFollowTheWorkedTable) {
  NoticeLines lines = default_lines();
  BoxGeometry g = box_geometry(lines);
  EXPECT_EQ(g.top, 10);
  EXPECT_EQ(g.longest, 49);
  EXPECT_EQ(bottom_row(g), 17);
  EXPECT_EQ(shadow_row(g), 18);
  EXPECT_EQ(region_last_row(g), 19);
  const int rows[] = {11, 12, 13, 14, 15, 16, 17};
  const int columns[] = {21, 22, 15, 14, 14, 14, 14};
  for (int k = 1; k <= 7; ++k) {
    EXPECT_EQ(line_row(g, k), rows[k - 1]) << "line " << k;
    EXPECT_EQ(line_column(g, lines, k), columns[k - 1]) << "line " << k;
  }
}

}  // namespace
}  // namespace veltis

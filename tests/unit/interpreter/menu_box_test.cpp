// The box's size and place, every cell it draws, the prompt and the cursor.
#include "interpreter/menu_box.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/unit/interpreter/menu_test_fixture.h"

namespace quoral_test {
namespace {

using console::Cell;
using Image = std::array<Cell, console::kCells>;

constexpr uint8_t kText = 31, kShadow = 112, kUntouched = 7;

// Cells outside the screen are left out, as the menu cuts a box wider than it.
void put(Image& image, int row, int col, const std::string& cells, uint8_t attr) {
  for (unsigned char ch : cells) {
    if (row >= 1 && row <= console::kRows && col >= 1 && col <= console::kCols)
      image[static_cast<size_t>((row - 1) * console::kCols + col - 1)] = Cell{ch, attr};
    ++col;
  }
}

struct GeometryCase {
  const char* name;
  const char* options;  // between ".MENU " and the argument
  int N;                // item lines; item 1 is the longest, every even one 3 shorter
  int longest;
  int T, W, L, P;       // expected geometry
  bool border, shadow;  // drawn
  int prompt_col;       // where "Enter Choice:" starts
  int cursor_col;       // where the echo lands
};

std::string item(int i, int longest) {
  int len = i % 2 == 1 ? longest : std::max(0, longest - 3);
  return std::string(static_cast<size_t>(len), static_cast<char>('a' + (i - 1) % 26));
}

Image expected_image(const GeometryCase& c) {
  Image image{};
  const std::string side = c.border ? "\xB3" : " ";
  const std::string rule(static_cast<size_t>(c.W), '\xC4');
  if (c.border) put(image, c.T, c.L, "\xDA" + rule + "\xBF", kText);
  for (int i = 1; i <= c.N; ++i) {
    std::string it = item(i, c.longest);
    put(image, c.T + i, c.L, side + it + std::string(c.W - it.size(), ' ') + side, kText);
  }
  if (c.border) put(image, c.T + c.N + 1, c.L, "\xC0" + rule + "\xD9", kText);
  if (c.shadow) {
    for (int row = c.T + 1; row <= c.T + c.N + 1; ++row)
      put(image, row, c.L + c.W + 2, "\xDB\xDB", kShadow);
    put(image, c.T + c.N + 2, c.L + 2, std::string(static_cast<size_t>(c.W) + 2, '\xDB'), kShadow);
  }
  put(image, c.P, c.prompt_col, "Enter Choice:", kText);
  put(image, c.P, c.cursor_col, "1", kUntouched);  // the echo keeps the cell's attribute
  return image;
}

const GeometryCase kCases[] = {
    {"no items, border", "BORDER", 0, 0, 12, 2, 1, 15, true, false, 1, 16},
    {"no items, border and shadow", "BORDER SHADOW", 0, 0, 12, 2, 1, 16, true, true, 1, 16},
    {"one item, no border", "", 1, 5, 11, 6, 1, 15, false, false, 1, 16},
    {"ten characters, left", "BORDER SHADOW", 3, 10, 10, 11, 1, 17, true, true, 1, 16},
    {"ten characters, centre", "BORDER SHADOW CENTER", 3, 10, 10, 11, 34, 17, true, true, 34, 49},
    // The cursor would fall past column 80: it stops there, the prompt stays.
    {"ten characters, right", "BORDER SHADOW RIGHT", 3, 10, 10, 11, 66, 17, true, true, 66, 80},
    {"eleven characters, right", "BORDER SHADOW RIGHT", 1, 11, 11, 12, 65, 16, true, true, 65, 80},
    {"19 items, border and shadow", "BORDER SHADOW CENTER", 19, 10, 2, 11, 34, 25, true, true, 34,
     49},
    {"shadow without border", "SHADOW", 2, 4, 11, 5, 1, 16, false, false, 1, 16},
    // The prompt would run past column 80: it moves left just enough to leave the echo a cell.
    {"empty items, right", "BORDER RIGHT", 2, 0, 11, 2, 75, 16, true, false, 67, 80},
    {"wider than the screen, centre", "BORDER SHADOW CENTER", 1, 78, 11, 79, 0, 16, true, true, 1,
     16},
    {"wider than the screen, right", "RIGHT", 1, 100, 11, 101, -24, 15, false, false, 1, 16},
};

TEST(MenuBox, GeometryAndEveryCell) {
  for (const GeometryCase& c : kCases) {
    SCOPED_TRACE(c.name);
    MenuFixture f;
    std::vector<std::string> lines{std::string(".MENU ") + c.options + " (*1:A*)"};
    for (int i = 1; i <= c.N; ++i) lines.push_back(item(i, c.longest));
    lines.push_back(".END");
    f.load(lines);
    f.t.press({'1'});
    f.run();

    Image want = expected_image(c);
    for (int row = 1; row <= console::kRows; ++row)
      for (int col = 1; col <= console::kCols; ++col) {
        Cell got = f.t.screen().cell(row, col);
        Cell exp = want[static_cast<size_t>((row - 1) * console::kCols + col - 1)];
        ASSERT_EQ(got.ch, exp.ch) << "row " << row << " col " << col;
        ASSERT_EQ(got.attr, exp.attr) << "row " << row << " col " << col;
      }
    // Behind the echo; an echo in column 80 moves the cursor to the next row.
    bool wrapped = c.cursor_col == console::kCols;
    EXPECT_EQ(f.t.screen().cursor_row(), wrapped ? c.P + 1 : c.P);
    EXPECT_EQ(f.t.screen().cursor_col(), wrapped ? 1 : c.cursor_col + 1);
    EXPECT_EQ(f.t.output(), "1");
  }
}

TEST(MenuBox, PlaceBoxTable) {
  struct Case {
    quoral::menu::Alignment alignment;
    bool border, shadow;
    std::vector<std::string> items;
    int T, W, L, P;
    bool shadow_after;
  } cases[] = {
      {quoral::menu::Alignment::kLeft, true, false, {}, 12, 2, 1, 15, false},
      {quoral::menu::Alignment::kCentre, true, true, {"", ""}, 11, 2, 39, 17, true},
      {quoral::menu::Alignment::kRight, false, true, {"0123456789"}, 11, 11, 66, 15, false},
      {quoral::menu::Alignment::kRight, true, true, std::vector<std::string>(19, "x"), 2, 2, 75, 25,
       true},
      {quoral::menu::Alignment::kRight, true, false, std::vector<std::string>(18, "x"), 3, 2, 75,
       24, false},
  };
  for (const Case& c : cases) {
    quoral::menu::MenuRun run;
    run.options.alignment = c.alignment;
    run.options.border = c.border;
    run.options.shadow = c.shadow;
    quoral::menu::place_box(run, c.items);
    EXPECT_EQ(run.item_count, static_cast<int>(c.items.size()));
    EXPECT_EQ(run.top_row, c.T);
    EXPECT_EQ(run.inner_width, c.W);
    EXPECT_EQ(run.left_column, c.L);
    EXPECT_EQ(run.prompt_row, c.P);
    EXPECT_EQ(run.options.shadow, c.shadow_after);
  }
}

}  // namespace
}  // namespace quoral_test

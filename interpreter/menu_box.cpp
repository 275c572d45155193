#include "interpreter/menu_box.h"

#include <algorithm>
#include <array>

#include "console/screen/screen.h"
#include "text_rules/text_rules.h"

namespace quoral::menu {

namespace {

// The shapes of the box, at the bytes that every DOS code page has them.
constexpr char kTopLeft = '\xDA';
constexpr char kTopRight = '\xBF';
constexpr char kBottomLeft = '\xC0';
constexpr char kBottomRight = '\xD9';
constexpr char kHorizontal = '\xC4';
constexpr char kVertical = '\xB3';
constexpr char kBlock = '\xDB';
constexpr int16_t kShadowCells = 2;  // width of the right shadow

struct OptionWord {
  std::string_view word;      // found anywhere in the upper-cased line
  void (*apply)(Options& o);  // what it sets
};

// In this order, so that "RIGHT" wins over "CENTER" on the same line.
constexpr std::array<OptionWord, 5> kOptionWords{{
    {"BORDER", [](Options& o) { o.border = true; }},
    {"CENTER", [](Options& o) { o.alignment = Alignment::kCentre; }},
    {"RIGHT", [](Options& o) { o.alignment = Alignment::kRight; }},
    {"SHADOW", [](Options& o) { o.shadow = true; }},
    {"ENDLEVEL", [](Options& o) { o.end_level = true; }},
}};

// The part of a row that lies in columns 1 to 80: a box wider than the
// screen is cut at its edges rather than wrapped onto the neighbouring rows,
// where it would overwrite the rows of the box itself.
void write_clipped(State& s, std::string_view cells, int16_t row, int16_t col, int16_t attr) {
  // A row of 90 cells at column -4 gives first 1 and last min(80, 85) = 80, so its first 5 cells
  // are skipped and 80 are written.
  int first = std::max(1, static_cast<int>(col));
  int last = std::min(static_cast<int>(console::kCols), col + static_cast<int>(cells.size()) - 1);
  // Empty cells, or a row wholly off the screen, end here; further on the length would turn
  // negative before its cast to size_t.
  if (first > last) return;
  s.con.write_at(
      cells.substr(static_cast<size_t>(first - col), static_cast<size_t>(last - first + 1)), row,
      static_cast<int16_t>(first), attr);
}

std::string frame_row(int16_t width, char left, char right) {
  return left + std::string(static_cast<size_t>(width), kHorizontal) + right;
}

std::string item_row(const std::string& item, int16_t width, char side) {
  // The subtraction is unsigned and would wrap for an item longer than width; place_box makes
  // width at least one more than the longest item.
  return side + item + std::string(static_cast<size_t>(width) - item.size(), ' ') + side;
}

void draw_right_shadow(State& s, const MenuRun& run, int16_t row) {
  if (!run.options.shadow) return;
  write_clipped(s, std::string(kShadowCells, kBlock), row,
                static_cast<int16_t>(run.left_column + run.inner_width + 2), s.shadow_attribute);
}

// Case does not matter, nor does what follows the four characters, but a blank before the dot
// makes the line an item.
bool is_end_line(const std::string& line) {
  return text::upper(std::string_view(line).substr(0, 4)) == ".END";
}

}  // namespace

ItemLines read_item_lines(const LineTable& table, int32_t& pointer) {
  ItemLines result;
  for (int fetched = 0;;) {
    std::optional<std::string> line = fetch(table, pointer);
    if (!line) {
      result.end = MenuEnd::kPastLastLine;
      return result;
    }
    // Counted before the end test: 19 items with the end line as 20th pass, while a 21st line
    // stops the fetch even if it is an end line, and pointer has then moved past it.
    if (++fetched > kMaxFetchedLines) {
      result.end = MenuEnd::kTooFar;
      return result;
    }
    if (is_end_line(*line)) return result;
    result.items.push_back(std::move(*line));
  }
}

Options read_options(std::string_view line) {
  std::string upper = text::upper(line);
  Options options;
  for (const OptionWord& w : kOptionWords)
    if (text::position_of(upper, w.word) != 0) w.apply(options);
  return options;
}

std::vector<std::string_view> option_words() {
  std::vector<std::string_view> words;
  for (const OptionWord& w : kOptionWords) words.push_back(w.word);
  return words;
}

// "AB:one,two:x" gives the keys "AB" and the labels "one" and "two:x", since later colons belong
// to the labels.
std::optional<KeysAndLabels> split_argument(std::string_view argument) {
  size_t colon = argument.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  KeysAndLabels result{std::string(argument.substr(0, colon)), {}};
  std::string_view rest = argument.substr(colon + 1);
  for (size_t comma; (comma = rest.find(',')) != std::string_view::npos;) {
    result.labels.emplace_back(rest.substr(0, comma));
    rest.remove_prefix(comma + 1);
  }
  // What follows the last comma is a label even when empty, so "AB:" still fills one slot.
  result.labels.emplace_back(rest);
  return result;
}

// Five items, the longest of 12 characters, centred with border and shadow: top row 9, inner width
// 13, left column 33, bottom frame on row 15, shadow on row 16, prompt on row 18.
void place_box(MenuRun& run, const std::vector<std::string>& items) {
  // Starting at 1 keeps the box two cells wide inside when there are no items or only empty ones.
  size_t longest = 1;
  for (const std::string& item : items) longest = std::max(longest, item.size());
  run.item_count = static_cast<int16_t>(items.size());
  run.top_row = static_cast<int16_t>((24 - run.item_count) / 2);
  run.inner_width = static_cast<int16_t>(1 + longest);
  // Must come before the prompt row is worked out, which counts the shadow row; draw_box reads the
  // same corrected option.
  if (!run.options.border) run.options.shadow = false;
  switch (run.options.alignment) {
    case Alignment::kLeft:
      run.left_column = 1;
      break;
    case Alignment::kCentre:
      run.left_column = static_cast<int16_t>((80 - run.inner_width) / 2);
      break;
    case Alignment::kRight:
      // The right side then falls on column 78, which leaves 79 and 80 for the shadow whether or
      // not there is one.
      run.left_column = static_cast<int16_t>(77 - run.inner_width);
      break;
  }
  // One row stays free between the box or its shadow and the prompt. With 19 items and a shadow
  // this gives 2 + 19 + 4 = 25.
  run.prompt_row =
      static_cast<int16_t>(run.top_row + run.item_count + (run.options.shadow ? 4 : 3));
}

void draw_box(State& s, const MenuRun& run, const std::vector<std::string>& items) {
  const bool border = run.options.border;
  if (border)
    write_clipped(s, frame_row(run.inner_width, kTopLeft, kTopRight), run.top_row, run.left_column,
                  s.text_attribute);
  // Without a border blanks stand in for the sides, so the items keep their columns.
  const char side = border ? kVertical : ' ';
  for (int16_t i = 1; i <= run.item_count; ++i) {
    const auto row = static_cast<int16_t>(run.top_row + i);
    write_clipped(s, item_row(items[static_cast<size_t>(i - 1)], run.inner_width, side), row,
                  run.left_column, s.text_attribute);
    draw_right_shadow(s, run, row);
  }
  const auto bottom = static_cast<int16_t>(run.top_row + run.item_count + 1);
  if (border)
    write_clipped(s, frame_row(run.inner_width, kBottomLeft, kBottomRight), bottom, run.left_column,
                  s.text_attribute);
  draw_right_shadow(s, run, bottom);
  // As wide as the box but moved two columns right, so it ends in the same column as the right
  // shadow.
  if (run.options.shadow)
    write_clipped(s, std::string(static_cast<size_t>(run.inner_width) + 2, kBlock),
                  static_cast<int16_t>(bottom + 1), static_cast<int16_t>(run.left_column + 2),
                  s.shadow_attribute);
}

}  // namespace quoral::menu

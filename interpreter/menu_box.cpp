// The .MEN command from its line to the drawn box: the options, the key list
// and the labels, the item lines, the box's size and place, the drawing and
// the menu error. The choice follows in menu_choice.cpp.
#include <algorithm>
#include <array>

#include "console/screen.h"
#include "console/text.h"
#include "interpreter/menu.h"
#include "interpreter/quoral.h"

namespace quoral {

namespace menu {

namespace {

// Code page 437 shapes of the box.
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
  int first = std::max(1, static_cast<int>(col));
  int last = std::min(static_cast<int>(console::kCols), col + static_cast<int>(cells.size()) - 1);
  if (first > last) return;
  s.con.write_at(
      cells.substr(static_cast<size_t>(first - col), static_cast<size_t>(last - first + 1)), row,
      static_cast<int16_t>(first), attr);
}

std::string frame_row(int16_t W, char left, char right) {
  return left + std::string(static_cast<size_t>(W), kHorizontal) + right;
}

std::string item_row(const std::string& item, int16_t W, char side) {
  return side + item + std::string(static_cast<size_t>(W) - item.size(), ' ') + side;
}

void draw_right_shadow(State& s, const MenuRun& run, int16_t row) {
  if (!run.options.shadow) return;
  write_clipped(s, std::string(kShadowCells, kBlock), row, static_cast<int16_t>(run.L + run.W + 2),
                s.shadow_attribute);
}

// Slots 1 on take the labels; the list grows when a menu has more labels
// than it has slots, and the slots after the last label keep what they held.
void store_labels(State& s, const std::vector<std::string>& labels) {
  if (s.menu_labels.size() < labels.size() + 1) s.menu_labels.resize(labels.size() + 1);
  std::copy(labels.begin(), labels.end(), s.menu_labels.begin() + 1);
}

bool is_end_line(const std::string& line) {
  return text::upper(std::string_view(line).substr(0, 4)) == ".END";
}

void menu_error(State& s) {
  s.no_branch = true;
  s.con.stream_output_line("ERROR IN .MENU");
}

}  // namespace

bool read_item_lines(State& s) {
  s.menu_items.clear();
  for (int fetched = 0;;) {
    if (s.line_pointer > s.line_count) {
      s.stop = true;
      return false;
    }
    fetch(s);
    if (++fetched > kMaxFetchedLines) return false;
    if (is_end_line(s.current_line)) return true;
    s.menu_items.push_back(s.current_line);
  }
}

Options read_options(std::string_view line) {
  std::string upper = text::upper(line);
  Options options;
  for (const OptionWord& w : kOptionWords)
    if (text::find(upper, w.word) != 0) w.apply(options);
  return options;
}

std::optional<KeysAndLabels> split_argument(std::string_view argument) {
  size_t colon = argument.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  KeysAndLabels result{std::string(argument.substr(0, colon)), {}};
  std::string_view rest = argument.substr(colon + 1);
  for (size_t comma; (comma = rest.find(',')) != std::string_view::npos;) {
    result.labels.emplace_back(rest.substr(0, comma));
    rest.remove_prefix(comma + 1);
  }
  result.labels.emplace_back(rest);
  return result;
}

void place_box(MenuRun& run, const std::vector<std::string>& items) {
  size_t longest = 1;
  for (const std::string& item : items) longest = std::max(longest, item.size());
  run.N = static_cast<int16_t>(items.size());
  run.T = static_cast<int16_t>((24 - run.N) / 2);
  run.W = static_cast<int16_t>(1 + longest);
  if (!run.options.border) run.options.shadow = false;
  switch (run.options.alignment) {
    case Alignment::kLeft:
      run.L = 1;
      break;
    case Alignment::kCentre:
      run.L = static_cast<int16_t>((80 - run.W) / 2);
      break;
    case Alignment::kRight:
      run.L = static_cast<int16_t>(77 - run.W);
      break;
  }
  run.P = static_cast<int16_t>(run.T + run.N + (run.options.shadow ? 4 : 3));
}

void draw_box(State& s, const MenuRun& run) {
  const bool border = run.options.border;
  if (border)
    write_clipped(s, frame_row(run.W, kTopLeft, kTopRight), run.T, run.L, s.text_attribute);
  const char side = border ? kVertical : ' ';
  for (int16_t i = 1; i <= run.N; ++i) {
    const auto row = static_cast<int16_t>(run.T + i);
    write_clipped(s, item_row(s.menu_items[static_cast<size_t>(i - 1)], run.W, side), row, run.L,
                  s.text_attribute);
    draw_right_shadow(s, run, row);
  }
  const auto bottom = static_cast<int16_t>(run.T + run.N + 1);
  if (border)
    write_clipped(s, frame_row(run.W, kBottomLeft, kBottomRight), bottom, run.L, s.text_attribute);
  draw_right_shadow(s, run, bottom);
  if (run.options.shadow)
    write_clipped(s, std::string(static_cast<size_t>(run.W) + 2, kBlock),
                  static_cast<int16_t>(bottom + 1), static_cast<int16_t>(run.L + 2),
                  s.shadow_attribute);
}

}  // namespace menu

// A menu without choice keys could never be left but by the break key, so
// it is refused like the other faults of a menu, once its item lines are
// read: the run goes on after its end line.
void menu_command(State& s) {
  menu::MenuRun run;
  s.no_branch = false;
  run.options = menu::read_options(s.current_line);
  extract_argument(s);
  std::optional<menu::KeysAndLabels> argument = menu::split_argument(s.current_line);
  if (!argument) return menu::menu_error(s);
  menu::store_labels(s, argument->labels);
  run.key_list = argument->key_list;
  run.label_count = static_cast<int>(argument->labels.size());
  if (!menu::read_item_lines(s) || run.key_list.empty()) return menu::menu_error(s);
  menu::place_box(run, s.menu_items);
  menu::draw_box(s, run);
  menu::menu_choice(s, run);
}

}  // namespace quoral

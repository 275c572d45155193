#pragma once
// The pieces of the .MEN command: the definition and the box (menu_box.cpp),
// the choice and the branch (menu_choice.cpp). Parsing and geometry are pure
// functions so that they can be checked on their own.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/state.h"

namespace quoral::menu {

inline constexpr int kMaxItemLines = 19;     // a drawn menu has 0 to 19 item lines
inline constexpr int kMaxFetchedLines = 20;  // the end line must be among these
static_assert(kMaxItemLines + 1 == kMaxFetchedLines);
inline constexpr int16_t kPromptGap = 15;  // from the prompt's column to the cursor's
inline constexpr int16_t kLastPromptColumn =
    67;  // the 13-cell prompt then leaves column 80 for the echo

enum class Alignment { kLeft, kCentre, kRight };

struct Options {
  bool border = false;                     // frame drawn with line characters
  Alignment alignment = Alignment::kLeft;  // horizontal place of the box
  bool shadow = false;                     // right shadow and shadow row; needs the border
  bool end_level = false;                  // the choice ends the program with its position
};

// The argument split at its first ":".
struct KeysAndLabels {
  std::string key_list;             // one choice key a character
  std::vector<std::string> labels;  // for slots 1, 2, ...; at least one, exactly as written
};

// One run of the command.
struct MenuRun {
  Options options;
  std::string key_list;  // the choice keys, as written
  int label_count = 0;   // slots this menu filled (1 to label_count)
  int16_t N = 0;         // item lines
  int16_t T = 0;         // row of the top frame
  int16_t W = 0;         // cells between the two sides
  int16_t L = 0;         // column of the left side
  int16_t P = 0;         // row of the prompt
};

// menu_box.cpp
Options read_options(std::string_view line);
std::optional<KeysAndLabels> split_argument(std::string_view argument);
// Fetches the item lines up to the end line. False when the file runs out
// first (the stop flag is set then) or when the end line is not among the
// first 20 lines.
bool read_item_lines(State& s);
void place_box(MenuRun& run, const std::vector<std::string>& items);
void draw_box(State& s, const MenuRun& run);

// menu_choice.cpp
int16_t prompt_column(const MenuRun& run);
int16_t cursor_column(int16_t prompt_col);
// The 1-based position of key's character in the key list, or 0 when the
// key is no choice of this menu.
int16_t choice_position(const MenuRun& run, console::KeyCode key);
// Whether the choice at position p (0: no choice key) is taken.
bool acceptable(const MenuRun& run, int16_t p);
void menu_choice(State& s, const MenuRun& run);

}  // namespace quoral::menu

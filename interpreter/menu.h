#pragma once
// The shapes of the .MEN command that its steps share: the options, the
// argument, where the item lines ended, and one run's box.

#include <cstdint>
#include <string>
#include <vector>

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

// How the fetch of the item lines ended.
enum class MenuEnd {
  kFound,         // at the end line, among the first 20 lines
  kTooFar,        // none among the first 20 lines: a 21st was fetched
  kPastLastLine,  // the file ran out first
};

struct ItemLines {
  std::vector<std::string> items;  // the lines before the end line
  MenuEnd end = MenuEnd::kFound;
};

// One run of the command.
struct MenuRun {
  Options options;
  std::string key_list;     // the choice keys, as written
  int label_count = 0;      // slots this menu filled (1 to label_count)
  int16_t item_count = 0;   // item lines
  int16_t top_row = 0;      // row of the top frame
  int16_t inner_width = 0;  // cells between the two sides
  int16_t left_column = 0;  // column of the left side
  int16_t prompt_row = 0;   // row of the prompt
};

}  // namespace quoral::menu

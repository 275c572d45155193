#pragma once
// The .MEN command from its line to the drawn box: the options, the key list
// and the labels, the item lines, the box's size and place, and the drawing.
// Parsing and geometry are pure functions so that they can be checked on
// their own.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/loading/line_table.h"
#include "interpreter/menu.h"
#include "interpreter/state.h"

namespace quoral::menu {

Options read_options(std::string_view line);
// The words that set the options, in the order they are applied; each is
// found anywhere in the upper-cased line, inside longer words too.
std::vector<std::string_view> option_words();
std::optional<KeysAndLabels> split_argument(std::string_view argument);
// Fetches the item lines from pointer up to the end line, which must be
// among the first 20 lines fetched; pointer ends behind the last line taken.
ItemLines read_item_lines(const LineTable& table, int32_t& pointer);
void place_box(MenuRun& run, const std::vector<std::string>& items);
void draw_box(State& s, const MenuRun& run, const std::vector<std::string>& items);

}  // namespace quoral::menu

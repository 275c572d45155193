#include "checker/menu_checks.h"

#include <algorithm>
#include <string>

#include "checker/jump_checks.h"
#include "checker/menu_word_checks.h"
#include "console/screen/screen.h"
#include "interpreter/menu_box.h"
#include "interpreter/menu_choice.h"
#include "text_rules/text_rules.h"

namespace quoral::check {

namespace {

// Bounds the search in widest_fitting, which tries one width after another.
constexpr int kWidestItem = 200;  // more than any box on an 80-column screen takes

void check_end(const Menu& menu, int32_t line, Findings& findings) {
  if (menu.end == MenuEnd::kTooFar) add_finding(findings, Kind::kMenuNoEndLine, line);
  if (menu.end == MenuEnd::kPastLastLine) add_finding(findings, Kind::kMenuPastLastLine, line);
}

// Keys that stand again after their first place, each once, as written there.
void check_repeated_keys(const menu::MenuRun& run, const std::vector<int16_t>& places, int32_t line,
                         Findings& findings) {
  // With the key list "ABAA" the first places are 1 and 2; position 3 adds "A" here, and position
  // 4 is passed over because "A" is already in it.
  std::string twice;  // keys found, upper-cased
  std::vector<std::string> written;
  for (size_t i = 0; i < run.key_list.size(); ++i) {
    const char key = text::upper(run.key_list[i]);
    // Places count from 1, string indexes from 0.
    const auto place = static_cast<int16_t>(i + 1);
    if (std::count(places.begin(), places.end(), place) || twice.find(key) != std::string::npos)
      continue;
    twice += key;
    written.emplace_back(1, run.key_list[i]);
  }
  if (written.size() == 1) add_finding(findings, Kind::kMenuKeyTwice, line, {written[0]});
  if (written.size() > 1) add_finding(findings, Kind::kMenuKeysTwice, line, {quoted_list(written)});
}

// Keys past the last label, in one finding however many they are.
void check_keys_without_labels(const menu::MenuRun& run, const std::vector<int16_t>& places,
                               int32_t line, Findings& findings) {
  std::vector<std::string> keys;
  std::string positions;
  for (int16_t p : places) {
    if (menu::acceptable(run, p)) continue;
    keys.push_back(run.key_list.substr(static_cast<size_t>(p - 1), 1));
    positions += (positions.empty() ? "" : ", ") + std::to_string(p);
  }
  const std::string labels = std::to_string(run.label_count);
  if (keys.size() == 1)
    add_finding(findings, Kind::kMenuKeyWithoutLabel, line, {keys[0], positions, labels});
  if (keys.size() > 1)
    add_finding(findings, Kind::kMenuKeysWithoutLabel, line,
                {quoted_list(keys), positions, labels});
}

void check_keys(const Menu& menu, int32_t line, Findings& findings) {
  const menu::MenuRun run = run_of(menu);
  if (run.key_list.empty()) add_finding(findings, Kind::kMenuEmptyKeyList, line);
  const std::vector<int16_t> places = first_places(run);
  check_repeated_keys(run, places, line, findings);
  check_keys_without_labels(run, places, line, findings);
}

// Whether a box with this one item, under the menu's options, lies on the
// screen, its shadow included.
bool fits(const Menu& menu, size_t width) {
  // Only the options are filled in, since the box is to be placed for this one item, whatever the
  // menu's other items are.
  menu::MenuRun run;
  run.options = menu.options;
  menu::place_box(run, {std::string(width, ' ')});
  // The right border stands one column after the inner width, and a shadow takes two more: from
  // column 1 with an inner width of 77 the box ends at column 79, or at 81 with its shadow.
  const int right = run.left_column + run.inner_width + 1 + (run.options.shadow ? 2 : 0);
  return run.left_column >= 1 && right <= console::kCols;
}

// Stops at the first width that does not fit, so it takes for granted that no wider one would. The
// result is 0 when not even one character fits.
size_t widest_fitting(const Menu& menu) {
  size_t width = 0;
  while (width < kWidestItem && fits(menu, width + 1)) ++width;
  return width;
}

void check_items(const Script& script, const Menu& menu, Findings& findings) {
  if (menu.end != MenuEnd::kFound) return;  // never drawn
  for (size_t item : menu.items) {
    const Unit& unit = script.units[item];
    const size_t width = text_of(script, unit).size();
    if (fits(menu, width)) continue;
    add_finding(findings, Kind::kItemTooWide, unit.line,
                {std::to_string(width), std::to_string(widest_fitting(menu))});
  }
}

}  // namespace

void check_menus(const Script& script, Findings& findings) {
  for (const Menu& menu : script.menus) {
    const int32_t line = script.units[menu.unit].line;
    check_menu_words(script, menu, findings);
    if (!menu.argument) {
      add_finding(findings, Kind::kMenuNoColon, line);
      continue;
    }
    check_end(menu, line, findings);
    check_keys(menu, line, findings);
    check_menu_labels(script, menu, findings);
    check_items(script, menu, findings);
  }
}

}  // namespace quoral::check

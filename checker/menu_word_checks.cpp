#include "checker/menu_word_checks.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/menu_box.h"
#include "text_rules/text_rules.h"

namespace quoral::check {

namespace {

// What each option word does to the menu, as a finding says it.
struct OptionEffect {
  std::string_view word;
  std::string_view effect;
};
constexpr OptionEffect kEffects[] = {
    {"BORDER", "a border"},
    {"CENTER", "its box in the middle of the screen"},
    {"RIGHT", "its box at the right of the screen"},
    {"SHADOW", "a shadow (where it has a border)"},
    {"ENDLEVEL", "the end of the program at a choice, its position the exit code"},
};

std::string_view effect_of(std::string_view word) {
  for (const OptionEffect& e : kEffects)
    if (e.word == word) return e.effect;
  return "";
}

bool same(const menu::Options& a, const menu::Options& b) {
  return a.border == b.border && a.alignment == b.alignment && a.shadow == b.shadow &&
         a.end_level == b.end_level;
}

struct Word {
  size_t start = 0;  // in the line
  std::string text;  // as written
};

bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The runs of letters of the line; option words hold letters only, so each
// one found in the line lies inside one of them.
std::vector<Word> words_of(std::string_view line) {
  std::vector<Word> words;
  for (size_t i = 0; i < line.size();) {
    if (!is_letter(line[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < line.size() && is_letter(line[end])) ++end;
    words.push_back({i, std::string(line.substr(i, end - i))});
    i = end;
  }
  return words;
}

// Edits (a letter inserted, left out, changed, or two swapped) from a to b.
size_t distance(std::string_view a, std::string_view b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min(
          {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

constexpr size_t kNearEdits = 2;  // CENTRE and BOARDER are one away; two still reads as a slip

// "; did you mean ..." for a word near an option word, else the list.
std::string suggestion(const std::string& upper) {
  std::string_view nearest;
  size_t best = kNearEdits + 1;
  for (std::string_view word : menu::option_words()) {
    const size_t d = distance(upper, word);
    if (d < best) best = d, nearest = word;
  }
  if (!nearest.empty()) return ": did you mean " + std::string(nearest) + "?";
  std::vector<std::string> names;
  for (std::string_view word : menu::option_words()) names.emplace_back(word);
  std::string list;
  for (size_t i = 0; i < names.size(); ++i)
    list += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return " (the option words are " + list + ")";
}

// An option word in a label or the key list, where the author meant text:
// reported where it gives the menu something that the rest of the line
// does not.
void check_argument_word(const Word& w, const menu::Options& outside, const std::string& rest,
                         int32_t line, Findings& findings) {
  const std::string upper = text::upper(w.text);
  for (std::string_view option : menu::option_words()) {
    if (upper.find(option) == std::string::npos) continue;
    if (same(menu::read_options(rest + " " + std::string(option)), outside)) continue;
    add_finding(findings, Kind::kMenuOptionInArgument, line, {w.text, option, effect_of(option)});
  }
}

bool holds_option_word(const std::string& upper) {
  for (std::string_view option : menu::option_words())
    if (upper.find(option) != std::string::npos) return true;
  return false;
}

}  // namespace

void check_menu_words(const Script& script, const Menu& menu, Findings& findings) {
  const Unit& unit = script.units[menu.unit];
  const std::string line = text_of(script, unit);
  // The argument's place as the command reads it: from the first "(*" to
  // the first "*)" after it, or to the end of the line.
  const size_t open = line.find("(*");
  const size_t begin = open == std::string::npos ? line.size() : open + 2;
  const size_t close = open == std::string::npos ? line.size() : line.find("*)", begin);
  const size_t end = close == std::string::npos ? line.size() : close;
  std::string rest = line;
  rest.replace(begin, end - begin, end - begin, ' ');
  const menu::Options outside = menu::read_options(rest);
  for (const Word& w : words_of(line)) {
    if (w.start == 1) continue;  // the command's own word, MENU
    if (w.start >= begin && w.start < end) {
      check_argument_word(w, outside, rest, unit.line, findings);
    } else if (const std::string upper = text::upper(w.text); !holds_option_word(upper)) {
      add_finding(findings, Kind::kMenuNoOptionWord, unit.line, {w.text, suggestion(upper)});
    }
  }
}

}  // namespace quoral::check

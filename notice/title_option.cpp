#include "notice/title_option.h"

#include <array>

#include "text_rules/text_rules.h"

namespace veltis {

namespace {

constexpr int kAlternativeTitleCount = 120;

// The alternative titles, numbered 1 to 120 and stored from index 0.
// Nothing fills them, so a selector that picks one empties the title.
const std::array<std::string_view, kAlternativeTitleCount> kAlternativeTitles{};

}  // namespace

std::optional<std::string> title_option(std::string_view command_line) {
  int p = text::position_of(command_line, "/0");
  if (p == 0) return std::nullopt;
  int q = text::position_of(command_line, "/", p + 1);
  if (q == 0) q = static_cast<int>(command_line.size()) + 1;
  // Positions count from 1: the title's q - p - 2 characters start at p + 2.
  std::string_view title =
      command_line.substr(static_cast<size_t>(p + 1), static_cast<size_t>(q - p - 2));
  return std::string(text::right_trim(title));
}

std::string select_title(std::string_view title) {
  int s = text::position_of(title, "~~");
  if (s == 0) return std::string(title);
  // The number is read from position s + 2, right after "~~", to the end.
  int16_t n = text::read_number(title.substr(static_cast<size_t>(s + 1)));
  if (n < 1 || n > kAlternativeTitleCount) return std::string(title);
  return std::string(kAlternativeTitles[static_cast<size_t>(n - 1)]);
}

std::optional<std::string> title_from_command_line(std::string_view command_line) {
  std::optional<std::string> title = title_option(command_line);
  if (!title) return std::nullopt;
  std::string selected = select_title(*title);
  if (selected.size() > static_cast<size_t>(kTitleMax)) selected.resize(kTitleMax);
  return selected;
}

}  // namespace veltis

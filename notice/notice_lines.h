#pragma once
// The seven notice lines: the title, the rule, three lines of text and the
// prompt. Only the title can change, from the command line.

#include <array>
#include <string>
#include <string_view>

namespace veltis {

inline constexpr int kLineCount = 7;
inline constexpr int kTitleLine = 1;
inline constexpr int kPromptLine = 7;

struct NoticeLines {
  std::array<std::string, kLineCount> texts;  // lines 1 to 7, stored from index 0

  std::string& line(int k) { return texts[static_cast<size_t>(k - 1)]; }
  const std::string& line(int k) const { return texts[static_cast<size_t>(k - 1)]; }
  int length(int k) const { return static_cast<int>(line(k).size()); }
};

// The lines with their default texts.
NoticeLines default_lines();

// The default lines, with the title taken from the command line's title
// option when it has one.
NoticeLines notice_lines(std::string_view command_line);

}  // namespace veltis

#include "notice/notice_geometry.h"

#include <algorithm>

namespace veltis {

namespace {
constexpr int kLastCentredLine = 4;  // lines after it line up under it
// The prompt's offset from the left edge in the box of the default lines:
// the cursor stands right after the prompt there, and inside it in wider boxes.
constexpr int kPromptGap = 5;
}  // namespace

BoxGeometry box_geometry(const NoticeLines& lines) {
  BoxGeometry g;
  g.longest = static_cast<int16_t>(std::max({lines.length(1), lines.length(3), lines.length(4)}));
  g.left = static_cast<int16_t>((68 - g.longest) / 2);
  g.width = static_cast<int16_t>(g.longest + 10);
  return g;
}

int16_t line_column(const BoxGeometry& g, const NoticeLines& lines, int k) {
  int centred_by = lines.length(std::min(k, kLastCentredLine));
  return static_cast<int16_t>(g.left + (g.width - centred_by) / 2);
}

int16_t wait_column(const BoxGeometry& g, const NoticeLines& lines) {
  return static_cast<int16_t>(g.left + lines.length(kPromptLine) + kPromptGap);
}

}  // namespace veltis

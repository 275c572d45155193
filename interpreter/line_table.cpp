#include "interpreter/line_table.h"

namespace quoral {

const std::string& LineTable::entry(int32_t index) const {
  static const std::string empty;
  return index <= line_count() ? entries[static_cast<size_t>(index)] : empty;
}

std::optional<std::string> fetch(const LineTable& table, int32_t& pointer) {
  if (table.line_count() < pointer) return std::nullopt;
  std::string line = table.entry(pointer++);
  if (!line.empty() && line.back() == '&') {
    // Exactly one line is joined: its own "&", if any, stays.
    line.pop_back();
    line += table.entry(pointer++);
  }
  return line;
}

}  // namespace quoral

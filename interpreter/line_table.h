#pragma once
// The command file in memory, as the loader cut it, and the fetch that reads
// it a line at a time.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quoral {

// Entry 0 is never loaded and stays empty; line n of the file is entry n.
// The table holds every line of the file, so its count and the pointers
// into it are wider than the other integers.
struct LineTable {
  std::vector<std::string> entries = std::vector<std::string>(1);

  int32_t line_count() const { return static_cast<int32_t>(entries.size()) - 1; }
  // The entry at index, empty past the last loaded line.
  const std::string& entry(int32_t index) const;
};

// The line at pointer, joined with the next entry when it ends in "&";
// moves pointer past the entries it took. None past the last line, where
// the pointer stays.
std::optional<std::string> fetch(const LineTable& table, int32_t& pointer);

}  // namespace quoral

// The line table's entries, whatever their lengths and places in the buffer:
// the loader's short ones and the long ones that other callers add.
#include "interpreter/loading/line_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace quoral_test {
namespace {

// Entries past the groups that one word per entry can place, beside long
// ones, read back as they were added, also after the table has moved.
TEST(LineTable, EveryEntryReadsBackAsAdded) {
  std::vector<std::string> texts = {""};
  for (int i = 1; i < 20000; ++i) {
    if (i % 997 == 0)
      texts.push_back(std::string(254 + i % 3, 'L'));  // the longest short one and past it
    else if (i % 4096 == 1)
      texts.push_back(std::string(5000, 'G'));  // a group that starts far from its next entry
    else
      texts.push_back("line " + std::to_string(i));
  }
  quoral::LineTable table;
  for (size_t i = 1; i < texts.size(); ++i) table.push_back(texts[i]);
  const quoral::LineTable moved = std::move(table);
  ASSERT_EQ(moved.size(), texts.size());
  for (size_t i = 0; i < texts.size(); ++i) ASSERT_EQ(moved[i], texts[i]) << "entry " << i;
}

// The loader's pieces of one buffer, in any order and overlapping: each is
// its own offset and length.
TEST(LineTable, PiecesOfTheBufferAnywhere) {
  const std::string bytes = std::string(300, 'a') + "bcdef" + std::string(40000000, 'z') + "end";
  quoral::ByteBuffer buffer;
  buffer.append(bytes);
  quoral::LineTable table(std::move(buffer));
  const struct {
    size_t offset, length;
  } pieces[] = {{0, 0}, {300, 5}, {0, 300}, {301, 2}, {bytes.size() - 3, 3}, {300, 0}, {5, 255}};
  for (const auto& p : pieces) table.add_piece(p.offset, p.length);
  for (size_t i = 0; i < std::size(pieces); ++i)
    EXPECT_EQ(table[i], std::string_view(bytes).substr(pieces[i].offset, pieces[i].length))
        << "piece " << i;
}

}  // namespace
}  // namespace quoral_test

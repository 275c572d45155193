#include "console/keys/piped_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace console {
namespace {

using namespace std::string_literals;
using Keys = std::vector<KeyCode>;

struct Case {
  std::string bytes;  // standard input, all of it
  Keys keys;          // what the program reads
};

TEST(PipedKeys, EachByteAKeyAndAZeroByteWithTheNextOneExtendedKey) {
  const Case cases[] = {
      {"abc", {97, 98, 99}},
      {"\r\x1b\x7f\xff", {13, 27, 127, 255}},
      {"\0;"s, {-59}},                  // F1
      {"\0H\0P"s, {-72, -80}},          // Up, Down
      {"a\0\x85z"s, {97, -0x85, 122}},  // F11 between letters
      {"\0\0x"s, {120}},                // the extended code 0 is no key
      {"x\0"s, {120}},                  // a 0 at the end, its code never came
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    PipedKeys keys;
    keys.feed(c.bytes);
    keys.end();
    Keys got;
    while (keys.ready()) got.push_back(keys.next());
    EXPECT_EQ(got, c.keys);
    EXPECT_EQ(keys.next(), 0);
    EXPECT_TRUE(keys.exhausted());
  }
}

TEST(PipedKeys, AnExtendedKeySplitAcrossReadsWaitsForItsCode) {
  PipedKeys keys;
  keys.feed("a\0"s);
  EXPECT_EQ(keys.next(), 97);
  EXPECT_FALSE(keys.ready());
  EXPECT_EQ(keys.next(), 0);
  EXPECT_FALSE(keys.exhausted());  // more may come
  keys.feed("K");
  EXPECT_EQ(keys.next(), -75);  // Left
  keys.end();
  EXPECT_TRUE(keys.exhausted());
}

}  // namespace
}  // namespace console

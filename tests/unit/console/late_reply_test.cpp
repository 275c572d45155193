#include "console/terminal/late_reply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace console {
namespace {

constexpr const char* kReply = "\x1b[7;1R\x1b[?62;22c";

// What reaches the keys of bytes that come in these reads, 10 ms apart,
// with a late answer due from the start; then what is held is let go.
std::string keys_of(const std::vector<std::string>& reads) {
  LateReply late;
  late.expect();
  std::string keys;
  int64_t now = 0;
  for (const std::string& read : reads) keys += late.pass(read, now += 10);
  return keys + late.release(now + LateReply::kHoldMs);
}

TEST(LateReply, TheAnswersAreTakenOutWheneverTheyCome) {
  struct Case {
    const char* name;
    std::vector<std::string> reads;
    std::string keys;
  } cases[] = {
      {"alone", {kReply}, ""},
      {"amid keys", {std::string("ab") + kReply + "cd"}, "abcd"},
      {"cut in every place", {"x\x1b[", "7", ";1", "R", "\x1b[?6", "2;22", "c", "y"}, "xy"},
      {"the attributes reply alone", {"\x1b[?62;22cz"}, "z"},
      {"keys and sequences before it", {"\x1b[A\x1bOPq", kReply}, "\x1b[A\x1bOPq"},
      // A report not followed by the attributes reply is a key (Shift+F3 is
      // CSI 1;2R): let go once something else follows, or after the hold.
      {"a report then a key", {"\x1b[1;2Rz"}, "\x1b[1;2Rz"},
      {"a report and nothing after", {"\x1b[1;2R"}, "\x1b[1;2R"},
      {"two reports, the second the answer", {"\x1b[1;2R", kReply}, "\x1b[1;2R"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(keys_of(c.reads), c.keys);
  }
}

TEST(LateReply, OnceAnsweredOrWhenNoneIsDueEveryByteIsAKey) {
  LateReply late;
  EXPECT_EQ(late.pass(kReply, 0), kReply);
  late.expect();
  EXPECT_EQ(late.pass(kReply, 0), "");
  EXPECT_FALSE(late.expected());
  EXPECT_EQ(late.pass(kReply, 0), kReply);
}

// What the answers said is kept: the position just before the attributes
// reply (a wrap pending read as column 80), and the keyboard protocol's
// flags, which are taken out as the others are.
TEST(LateReply, TheAnswerIsKept) {
  LateReply late;
  late.expect();
  EXPECT_EQ(late.pass("a\x1b[?0u\x1b[12;81", 0), "a");
  EXPECT_FALSE(late.answer().came);
  EXPECT_EQ(late.pass("R\x1b[?62cb", 10), "b");
  EXPECT_TRUE(late.answer().came);
  EXPECT_TRUE(late.answer().has_position);
  EXPECT_EQ(late.answer().row, 12);
  EXPECT_EQ(late.answer().col, 80);
  EXPECT_TRUE(late.answer().keyboard_protocol);

  late.expect();  // asked again: nothing known of the new answer
  EXPECT_FALSE(late.answer().came);
  EXPECT_EQ(late.pass("\x1b[1;2Rz\x1b[?1;2c", 20), "\x1b[1;2Rz") << "a key, then no position";
  EXPECT_TRUE(late.answer().came);
  EXPECT_FALSE(late.answer().has_position);
  EXPECT_FALSE(late.answer().keyboard_protocol);
}

TEST(LateReply, HeldBytesWaitTheHoldAndNoLonger) {
  LateReply late;
  late.expect();
  EXPECT_EQ(late.ms_until_release(0), -1);
  EXPECT_EQ(late.pass("\x1b[5;", 100), "");
  EXPECT_EQ(late.pass("5R", 150), "");
  EXPECT_EQ(late.ms_until_release(150), LateReply::kHoldMs - 50);  // from the first held byte
  EXPECT_EQ(late.release(100 + LateReply::kHoldMs - 1), "");
  EXPECT_EQ(late.release(100 + LateReply::kHoldMs), "\x1b[5;5R");
  EXPECT_EQ(late.ms_until_release(300), -1);
  EXPECT_TRUE(late.expected());  // the answer may come yet
  // A lone Esc is never held: the Esc key is not slowed.
  EXPECT_EQ(late.pass("\x1b", 400), "\x1b");
}

}  // namespace
}  // namespace console

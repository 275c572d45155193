#pragma once
// The answers to a cursor query that come after its wait gave up on them.
// Pure, so that it is tested without a terminal.
//
// The console asks where the cursor stands (a position report, then the
// device attributes, whose reply marks the end of the answers) and waits a
// short time. A slow terminal's answers may come later, among the keys: the
// report "CSI row;col R" is byte for byte a function key with a modifier
// (CSI 1;1R is F3), and what is left unread at the end goes to the shell.
// So while an answer is due, a report followed by the attributes reply is
// taken out of the input. A report is held back until the bytes after it
// show whether it is one: the attributes reply, or anything else, or
// kHoldMs with nothing, which makes it a key after all.

#include <cstdint>
#include <string>
#include <string_view>

namespace console {

class LateReply {
 public:
  static constexpr int kHoldMs = 100;

  // A query went unanswered: its answers may come yet.
  void expect() { expected_ = true; }
  bool expected() const { return expected_; }

  // The keys among bytes read at now_ms: all of them, less the late
  // answers, less what is held back to see what follows it.
  std::string pass(std::string_view bytes, int64_t now_ms);
  // What is held back, as keys, once kHoldMs have passed since it came.
  std::string release(int64_t now_ms);
  // Milliseconds until held bytes are released, 0 if due, -1 if none are held.
  int ms_until_release(int64_t now_ms) const;

 private:
  bool expected_ = false;
  std::string held_;        // a report, or the start of a control sequence, at the end
  int64_t held_since_ = 0;  // when the first of them came
};

}  // namespace console

#pragma once
// The answers to the queries sent when the terminal is taken, read out of
// the input whenever they come. Pure, so that it is tested without a
// terminal.
//
// The console asks whether the terminal has the kitty keyboard protocol
// (CSI ? u), where the cursor stands (a position report), then for the
// device attributes, whose reply marks the end of the answers; it reads
// the input as keys meanwhile, and waits for the answers only where it
// needs them. So the answers come among the keys: the report
// "CSI row;col R" is byte for byte a function key with a modifier (CSI 1;1R
// is F3), and what is left unread at the end goes to the shell. While an
// answer is due, the protocol's flags and a report followed by the
// attributes reply are taken out of the input and kept. A report is held
// back until the bytes after it show whether it is one: the attributes
// reply, or anything else, or kHoldMs with nothing, which makes it a key
// after all.

#include <cstdint>
#include <string>
#include <string_view>

namespace console {

class LateReply {
 public:
  static constexpr int kHoldMs = 100;

  // What the terminal answered to the last query.
  struct Answer {
    bool came = false;               // the attributes reply came: the answers are all in
    bool has_position = false;       // a position report came just before it
    int row = 0;                     // of the report, from 1
    int col = 0;                     // of the report, from 1, 81 (a wrap pending) read as 80
    bool keyboard_protocol = false;  // the protocol's flags came: the terminal has it
    bool has_size = false;           // the size report came (see size_report.h)
    int size_rows = 0;
    int size_cols = 0;
  };

  // A query was sent: its answers are due, and none has come. With
  // with_size, the size was asked first: the first report is its answer.
  void expect(bool with_size = false) {
    expected_ = true, size_due_ = with_size, answer_ = Answer{};
  }
  bool expected() const { return expected_; }
  const Answer& answer() const { return answer_; }

  // The keys among bytes read at now_ms: all of them, less the late
  // answers, less what is held back to see what follows it.
  std::string pass(std::string_view bytes, int64_t now_ms);
  // What is held back, as keys, once kHoldMs have passed since it came.
  std::string release(int64_t now_ms);
  // Milliseconds until held bytes are released, 0 if due, -1 if none are held.
  int ms_until_release(int64_t now_ms) const;

 private:
  bool expected_ = false;
  bool size_due_ = false;  // the size's report is the next report
  Answer answer_;
  std::string held_;        // a report, or the start of a control sequence, at the end
  int64_t held_since_ = 0;  // when the first of them came
};

}  // namespace console

#pragma once
// The cursor position report, read out of the terminal's input. Pure, so that
// it is tested without a terminal.
//
// The terminal backend sends ESC[6n (report the cursor position) and then
// ESC[c (device attributes) as a sentinel: terminals answer in order, so the
// attributes reply (CSI ? ... c) marks the end of the position report. Keys
// typed meanwhile arrive before, between and after the replies, and Shift+F3
// (CSI 1;2R) is byte for byte a report; so the report is the last
// CSI row;col R before the attributes reply, and every other byte is typed
// input, kept in order for the key decoder.

#include <string>
#include <string_view>

namespace console {

struct CursorReport {
  bool answered = false;      // the attributes reply has come: no more to wait for
  bool has_position = false;  // a position report came before it
  int row = 0;                // of the report, from 1; 0 without one
  int col = 0;                // of the report, from 1, with 81 (a wrap pending) read as 80
  std::string typed;          // every other byte, in the order it came
};

// Reads all the bytes that have come in since the requests were sent. Until
// the attributes reply is among them, answered is false and typed holds all
// the bytes unchanged: the caller reads more and calls again with everything
// so far, or, when it gives up waiting, hands typed to the key decoder. Once
// answered, typed holds the bytes less the report and the attributes reply,
// the bytes after the reply included.
CursorReport read_cursor_report(std::string_view bytes);

}  // namespace console

#pragma once
// What the loader needs to know of a command file's bytes before it cuts
// them: which line end it is read at, and whether any byte lies outside
// ASCII. Gathered while the file is read, a chunk at a time, while each
// chunk is still in the cache.

#include <string_view>

namespace quoral {

struct ByteSurvey {
  bool lf = false;    // an LF byte
  bool crlf = false;  // the first LF has a CR right before it
  bool cr = false;    // a CR before the first LF; anywhere, in a file without one
  bool high = false;  // a byte of 128 or more
  char last = 0;      // the last byte surveyed: a CR that ends a chunk

  // These bytes too.
  void add(std::string_view more);
  // Whether the file is read as the PC reads it, at CR: its first line end
  // is CR LF, or it holds a CR and no LF. Any other is read at LF.
  bool read_at_cr() const { return lf ? crlf : cr; }
};

// The survey of these bytes.
ByteSurvey survey_of(std::string_view bytes);

}  // namespace quoral

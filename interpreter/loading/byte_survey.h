#pragma once
// What the loader needs to know of a command file's bytes before it cuts
// them: whether any is a CR, and whether any lies outside ASCII. Gathered
// while the file is read, a chunk at a time, while each chunk is still in
// the cache.

#include <string_view>

namespace quoral {

struct ByteSurvey {
  bool cr = false;    // a CR byte
  bool high = false;  // a byte of 128 or more

  // These bytes too.
  void add(std::string_view more);
};

// The survey of these bytes.
ByteSurvey survey_of(std::string_view bytes);

}  // namespace quoral

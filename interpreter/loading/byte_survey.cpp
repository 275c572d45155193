#include "interpreter/loading/byte_survey.h"

#include <cstddef>
#include <cstring>

namespace quoral {

namespace {

// Whether any of the bytes is 128 or more: 4 kB at a time, each in a loop
// of a fixed length that the compiler makes vector code of; a look at the
// answer after every 64 bytes would cost as much as the loop.
bool any_high(std::string_view bytes) {
  constexpr size_t kStep = 4096;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t at = 0;
  unsigned char any = 0;
  for (; bytes.size() - at >= kStep && any < 0x80; at += kStep)
    for (size_t i = 0; i < kStep; ++i) any |= b[at + i];
  for (; at < bytes.size() && any < 0x80; ++at) any |= b[at];
  return any >= 0x80;
}

}  // namespace

// Each look stops once it has found what it looks for: the line end is
// settled at the first LF, most often within a file's first line.
void ByteSurvey::add(std::string_view more) {
  if (!lf && !more.empty()) {
    const void* found = std::memchr(more.data(), '\n', more.size());
    const size_t before = found == nullptr
                              ? more.size()
                              : static_cast<size_t>(static_cast<const char*>(found) - more.data());
    cr = cr || std::memchr(more.data(), '\r', before) != nullptr;
    if (found != nullptr) {
      lf = true;
      crlf = (before == 0 ? last : more[before - 1]) == '\r';
    }
    last = more.back();
  }
  high = high || any_high(more);
}

ByteSurvey survey_of(std::string_view bytes) {
  ByteSurvey survey;
  survey.add(bytes);
  return survey;
}

}  // namespace quoral

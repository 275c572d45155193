#include "snap/child_output.h"

#include <cstdint>

#include "snap/page_character.h"

namespace snap {

namespace {

// How many bytes at the end of text begin a character that needs more
// bytes than follow them: at most 3.
size_t unfinished_tail(std::string_view text) {
  for (size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto byte = static_cast<uint8_t>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation: its lead is further back
    const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

}  // namespace

void ChildOutput::show(std::string_view bytes) {
  cut_ += bytes;
  const size_t tail = unfinished_tail(cut_);
  show_whole(std::string_view(cut_).substr(0, cut_.size() - tail));
  cut_.erase(0, cut_.size() - tail);
}

void ChildOutput::finish() {
  show_whole(cut_);
  cut_.clear();
}

void ChildOutput::show_whole(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const PageCharacter c = first_character(text.substr(i), page_);
    if (c.code == '\n') screen_.teletype('\r');
    screen_.teletype(static_cast<uint8_t>(c.code < 0 ? '?' : c.code));
    i += c.length;
  }
}

}  // namespace snap

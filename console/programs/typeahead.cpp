#include "console/programs/typeahead.h"

#include "console/keys/key_encoding.h"

namespace console {

namespace {
constexpr char kCr = '\r';
constexpr char kLf = '\n';
}  // namespace

std::string typeahead_file_text(std::string_view keystrokes) {
  std::string text;
  for (size_t i = 0; i < keystrokes.size(); ++i) {
    const char c = keystrokes[i];
    if (c == '\0')
      ++i;  // with the code after it
    else
      text += c == kCr ? kLf : c;
  }
  return text;
}

std::string terminal_input(std::string_view keystrokes, uint8_t erase, bool icrnl) {
  std::string bytes;
  for (size_t i = 0; i < keystrokes.size(); ++i) {
    const char c = keystrokes[i];
    if (c == '\0') {
      if (++i < keystrokes.size())
        bytes += keys::terminal_sequence(static_cast<uint8_t>(keystrokes[i]), erase);
    } else {
      bytes += icrnl && c == kCr ? kLf : c;
    }
  }
  return bytes;
}

}  // namespace console

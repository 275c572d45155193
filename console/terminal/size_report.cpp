#include "console/terminal/size_report.h"

#include <cctype>
#include <charconv>

#include "console/terminal/control_sequences.h"

namespace console {

namespace {

// Further than any terminal reaches: the move stops at its last row and
// column.
constexpr int kFarCorner = 999;

// A positive number of digits only.
std::optional<int> read_number(std::string_view text) {
  int value = 0;
  const char* last = text.data() + text.size();
  auto [end, error] = std::from_chars(text.data(), last, value);
  if (text.empty() || error != std::errc() || end != last || text[0] == '-' || value < 1) return {};
  return value;
}

}  // namespace

std::string size_request() {
  std::string out(control::kSaveCursor);
  control::append_cursor_position(out, kFarCorner, kFarCorner);
  out += control::kReportCursor;
  out += control::kRestoreCursor;
  return out;
}

std::optional<TerminalSize> take_size_report(std::string& bytes) {
  for (size_t at = bytes.find(control::kCsi); at != std::string::npos;
       at = bytes.find(control::kCsi, at + 1)) {
    size_t end = at + control::kCsi.size();
    while (end < bytes.size() &&
           (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';'))
      ++end;
    if (end == bytes.size() || bytes[end] != 'R') continue;
    const std::string_view params(bytes.data() + at + 2, end - at - 2);
    const size_t semicolon = params.find(';');
    if (semicolon == std::string_view::npos) continue;
    const std::optional<int> rows = read_number(params.substr(0, semicolon));
    const std::optional<int> cols = read_number(params.substr(semicolon + 1));
    if (!rows || !cols) continue;
    bytes.erase(at, end + 1 - at);
    return TerminalSize{*rows, *cols};
  }
  return std::nullopt;
}

}  // namespace console

#include "console/terminal/cursor_report.h"

#include <charconv>
#include <optional>

#include "console/terminal/control_sequences.h"

namespace console {

namespace {

// A control sequence found in the input, from its ESC to its final byte.
struct Found {
  size_t begin = 0;  // offset of the ESC
  size_t end = 0;    // offset past the final byte
};

struct Position {
  int row;  // from 1
  int col;  // from 1
};

// A positive number of digits only.
std::optional<int> read_number(std::string_view text) {
  int value = 0;
  const char* last = text.data() + text.size();
  auto [end, error] = std::from_chars(text.data(), last, value);
  if (text.empty() || error != std::errc() || end != last || text[0] == '-' || value < 1) return {};
  return value;
}

// The position in a report's parameters "row;col".
std::optional<Position> read_position(std::string_view params) {
  const size_t semicolon = params.find(';');
  if (semicolon == std::string_view::npos) return {};
  const std::optional<int> row = read_number(params.substr(0, semicolon));
  const std::optional<int> col = read_number(params.substr(semicolon + 1));
  if (!row || !col) return {};
  return Position{*row, *col == 81 ? 80 : *col};
}

// The typed bytes: all but the report and the attributes reply.
std::string without(std::string_view bytes, std::optional<Found> report, Found reply) {
  std::string typed;
  if (report) {
    typed += bytes.substr(0, report->begin);
    typed += bytes.substr(report->end, reply.begin - report->end);
  } else {
    typed += bytes.substr(0, reply.begin);
  }
  typed += bytes.substr(reply.end);
  return typed;
}

}  // namespace

CursorReport read_cursor_report(std::string_view bytes) {
  CursorReport result;
  std::optional<Found> report;
  for (size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (!bytes.substr(i).starts_with(control::kCsi)) continue;
    size_t end = i + 2;
    while (end < bytes.size() && bytes[end] >= 0x30 && bytes[end] <= 0x3F) ++end;
    if (end == bytes.size()) break;  // the rest has yet to come
    const std::string_view params = bytes.substr(i + 2, end - i - 2);
    if (bytes[end] == 'c' && params.starts_with('?')) {
      result.answered = true;
      result.typed = without(bytes, report, Found{i, end + 1});
      return result;
    }
    if (bytes[end] != 'R') continue;
    if (const std::optional<Position> position = read_position(params)) {
      report = Found{i, end + 1};
      result.has_position = true;
      result.row = position->row;
      result.col = position->col;
    }
  }
  return CursorReport{.typed = std::string(bytes)};
}

}  // namespace console

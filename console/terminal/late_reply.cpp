#include "console/terminal/late_reply.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>

namespace console {

namespace {

constexpr char kEsc = 0x1b;

bool is_parameter(char c) {
  return c >= 0x30 && c <= 0x3F;
}
bool is_final(char c) {
  return c >= 0x40 && c <= 0x7E;
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

enum class Kind { kIncomplete, kReport, kKeyboardFlags, kAttributes, kOther };

struct Sequence {
  Kind kind;
  size_t length;  // from the ESC; for kIncomplete the rest of the bytes
};

// "row;col": digits, one semicolon, digits.
bool is_position(std::string_view params) {
  const size_t semicolon = params.find(';');
  if (semicolon == 0 || semicolon == std::string_view::npos || semicolon + 1 == params.size())
    return false;
  for (size_t i = 0; i < params.size(); ++i)
    if (i != semicolon && !is_digit(params[i])) return false;
  return true;
}

// What the control sequence at the start of s (ESC [ ...) is; a sequence
// whose parameters run past the longest an answer has is none of them.
Sequence classify(std::string_view s) {
  constexpr size_t kLongestAnswer = 64;
  size_t i = 2;
  while (i < s.size() && i < kLongestAnswer && is_parameter(s[i])) ++i;
  if (i == s.size()) return {Kind::kIncomplete, s.size()};
  if (!is_final(s[i])) return {Kind::kOther, i};
  const std::string_view params = s.substr(2, i - 2);
  if (s[i] == 'R' && is_position(params)) return {Kind::kReport, i + 1};
  if (s[i] == 'c' && params.starts_with('?')) return {Kind::kAttributes, i + 1};
  if (s[i] == 'u' && params.starts_with('?')) return {Kind::kKeyboardFlags, i + 1};
  return {Kind::kOther, i + 1};
}

int number(std::string_view digits) {
  int value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

// The row and column of a report "CSI row;col R", which classify has
// checked; none where either is 0.
std::optional<std::pair<int, int>> report_numbers(std::string_view report) {
  const std::string_view params = report.substr(2, report.size() - 3);
  const size_t semicolon = params.find(';');
  const int row = number(params.substr(0, semicolon));
  const int col = number(params.substr(semicolon + 1));
  if (row < 1 || col < 1) return std::nullopt;
  return std::pair{row, col};
}

void read_position(std::string_view report, LateReply::Answer& answer) {
  const auto at = report_numbers(report);
  if (!at) return;
  answer.has_position = true;
  answer.row = at->first;
  answer.col = at->second == 81 ? 80 : at->second;
}

// The size that a report after a move to the far corner gives.
void read_size(std::string_view report, LateReply::Answer& answer) {
  const auto size = report_numbers(report);
  if (!size) return;
  answer.has_size = true;
  answer.size_rows = size->first;
  answer.size_cols = size->second;
}

}  // namespace

std::string LateReply::pass(std::string_view bytes, int64_t now_ms) {
  if (!expected_) return release(INT64_MAX) + std::string(bytes);
  const bool was_held = !held_.empty();
  std::string in = held_ + std::string(bytes);
  std::string keys;
  size_t report = std::string::npos;  // where a report just passed begins, held back
  size_t at = 0;
  auto let_report_go = [&] {
    if (report != std::string::npos) keys += in.substr(report, at - report);
    report = std::string::npos;
  };
  while (at < in.size()) {
    if (in[at] != kEsc || at + 1 == in.size() || in[at + 1] != '[') {
      let_report_go();
      keys += in[at++];
      continue;
    }
    const Sequence s = classify(std::string_view(in).substr(at));
    if (s.kind == Kind::kIncomplete) break;
    if (s.kind == Kind::kAttributes) {  // the end of the answers: the report before it goes too
      if (report != std::string::npos)
        read_position(std::string_view(in).substr(report, at - report), answer_);
      answer_.came = true;
      expected_ = false;
      held_.clear();
      return keys + in.substr(at + s.length);
    }
    let_report_go();
    if (s.kind == Kind::kReport && size_due_)
      read_size(std::string_view(in).substr(at, s.length), answer_), size_due_ = false;
    else if (s.kind == Kind::kReport)
      report = at;
    else if (s.kind == Kind::kKeyboardFlags)
      answer_.keyboard_protocol = true;
    else
      keys += in.substr(at, s.length);
    at += s.length;
  }
  const size_t hold_from = report != std::string::npos ? report : at;
  if (!(was_held && hold_from == 0)) held_since_ = now_ms;
  held_ = in.substr(hold_from);
  return keys;
}

std::string LateReply::release(int64_t now_ms) {
  if (held_.empty() || now_ms - held_since_ < kHoldMs) return "";
  std::string keys;
  keys.swap(held_);
  return keys;
}

int LateReply::ms_until_release(int64_t now_ms) const {
  if (held_.empty()) return -1;
  const int64_t left = held_since_ + kHoldMs - now_ms;
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace console

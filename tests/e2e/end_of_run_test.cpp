// How a run leaves the terminal: an end through a screen clear leaves the
// whole terminal erased in its own default colours, in one erase, the cursor
// where the program had it; every other end leaves the screen as it stands;
// the modes are as found after each.

#include <algorithm>
#include <regex>
#include <string>

#include "harness/pty_terminal.h"
#include "program_run.h"
#include "terminal_picture.h"

namespace e2e {
namespace {

class EndOfRun : public ProgramFiles {};

// Whether any SGR in bytes sets a background colour (40-47, 100-107, 48;...).
bool sets_a_background(const std::string& bytes) {
  static const std::regex sgr("\x1b\\[([0-9;]*)m");
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), sgr);
       it != std::sregex_iterator(); ++it) {
    std::string params = (*it)[1].str() + ";";
    for (size_t at = 0, next; (next = params.find(';', at)) != std::string::npos; at = next + 1) {
      const std::string p = params.substr(at, next - at);
      if (p.empty()) continue;
      const int n = std::stoi(p);
      if ((n >= 40 && n <= 48) || (n >= 100 && n <= 107)) return true;
    }
  }
  return false;
}

struct EndCase {
  const char* name;
  std::vector<std::string> lines;  // after a blue screen clear and a located text
  const char* keys;                // typed once "Waiting" shows
  bool erased;                     // the end went through a screen clear
  int code;
  Position cursor;  // where the cursor stays
  bool text_stays;  // "in the middle" still shows, when the screen stands
};

const EndCase kEnds[] = {
    {"EndCommand", {".PAUSE (*Waiting*)", ".END"}, "x", true, 0, {12, 50}, false},
    {"EscAtAPause", {".PAUSE (*Waiting*)"}, "\x1b", true, 0, {12, 50}, false},
    {"EndLevelMenu",
     {".MENU ENDLEVEL (*Wx:*)", "Waiting", "x", ".END"},
     "x",
     true,
     2,
     {0, 0},
     false},
    {"LabelNotFound", {".PAUSE (*Waiting*)", ".GOTO:NOWHERE"}, "x", false, 0, {12, 50}, true},
    // A cleared screen is no end through a clear: it stands, in its colours.
    {"ClearThenLabelNotFound",
     {".PAUSE (*Waiting*)", ".CLS", ".GOTO:NOWHERE"},
     "x",
     false,
     0,
     {12, 50},
     false},
};

void PrintTo(const EndCase& c, std::ostream* out) {
  *out << c.name;
}

class EndOfRunCases : public EndOfRun, public ::testing::WithParamInterface<EndCase> {};

// Every cell of the terminal a blank in its default colours; "" when so.
std::string erased_mismatch(const PtyTerminal& term) {
  for (int row = 1; row <= term.screen().rows(); ++row)
    for (int col = 1; col <= term.screen().cols(); ++col)
      if (term.cell(row, col).glyph != U' ' || !term.cell(row, col).bg.is_default)
        return "(" + std::to_string(row) + "," + std::to_string(col) + ") not erased";
  return "";
}

// On terminals of each size, full of the shell's text.
TEST_P(EndOfRunCases, TheTerminalAsTheRunLeavesIt) {
  const EndCase& c = GetParam();
  std::vector<std::string> lines = {".COLOR 15,1", ".CLS", ".LOCATE 12,30 (*in the middle*)"};
  lines.insert(lines.end(), c.lines.begin(), c.lines.end());
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  const std::string file = write_bytes("end.ini", bytes);
  for (const auto& [rows, cols] : {std::pair{25, 80}, std::pair{43, 132}, std::pair{24, 80},
                                   std::pair{23, 80}, std::pair{20, 60}}) {
    SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
    std::string full;
    for (int row = 1; row <= rows; ++row)
      full += std::string(cols, 'x') + (row < rows ? "\r\n" : "");
    PtyTerminal term(quoral(file, {.rows = rows, .cols = cols, .prefill = full}));
    ASSERT_TRUE(term.wait_for_text("Waiting")) << term.dump();
    term.wait_quiet(Ms(100));
    const Position before = term.cursor();
    const size_t mark = term.mark();
    ASSERT_TRUE(term.type(c.keys));
    const auto end = term.wait_exit();
    ASSERT_TRUE(end) << term.dump();
    EXPECT_EQ(*end, (ExitStatus{c.code, 0}));
    EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_at_exit()), "");
    EXPECT_TRUE(term.cursor_visible());
    const Position cursor = c.cursor.row > 0 ? c.cursor : Position{before.row, before.col + 1};
    EXPECT_EQ(term.cursor(), cursor) << term.dump();
    if (c.erased) {
      EXPECT_EQ(erased_mismatch(term), "") << term.dump();
      EXPECT_FALSE(sets_a_background(term.output_since(mark)))
          << "one erase in the terminal's colours, no paint before it";
    } else {
      EXPECT_EQ(look_of(term.cell(12, 30)), kText) << "the screen as it stands";
      EXPECT_EQ(look_of(term.cell(1, 1)), kText);
      EXPECT_EQ(look_of(term.cell(std::min(rows, 25), std::min(cols, 80))), kText);
      if (c.text_stays) {
        EXPECT_EQ(term.row_text(12).substr(29, 13), "in the middle");
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(RunEnds, EndOfRunCases, ::testing::ValuesIn(kEnds),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace e2e

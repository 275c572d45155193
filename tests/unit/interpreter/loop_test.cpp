// The interpreter loop: line types, continuation, arguments, case folding,
// the dispatcher's keys, text output, the screen clear and the ends of a run.
#include "interpreter/loop.h"

#include <gtest/gtest.h>

#include <string>

#include "console/test_console.h"
#include "interpreter/dispatch.h"
#include "interpreter/line_text.h"
#include "interpreter/loading/line_table.h"
#include "tests/unit/interpreter/command_file.h"
#include "tests/unit/interpreter/output_cases.h"
#include "tests/unit/interpreter/screen_checks.h"
#include "text_rules/text_rules.h"

namespace quoral_test {
namespace {

using namespace std::string_literals;

struct LineCase {
  std::string line;      // the current line before the step
  std::string expected;  // the current line after it
};

TEST(ArgumentExtraction, TakesTheTextBetweenTheMarks) {
  const LineCase cases[] = {
      {".SHELL DIR", ""},                  // no "(*": empty
      {".SHELL (*dir /w*)", "dir /w"},     // case and blanks kept
      {".SHELL (* A b *) tail", " A b "},  // text after "*)" dropped
      {".SHELL (*dir /w", "dir /w"},       // no "*)": to the end
      {".SHELL (*", ""},                   // ends with "(*"
      {".SHELL (**)", ""},                 // "(*" right before "*)"
      {".X (*)", ")"},                     // "*)" shares the star of "(*"
      {".X *) a (*b", "b"},                // "*)" only before "(*"
      {".X *) a (*b*)c", "b*)c"},          // the first "*)" decides
      {".X (*a*)b*)", "a"},                // the first "*)" closes
      {".X (*one(*two*)", "one(*two"},     // the first "(*" opens
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(quoral::argument_of(c.line), c.expected);
  }
}

TEST(CaseFolding, UpperCasesAllButTheArgument) {
  const LineCase cases[] = {
      {".shell dir", ".SHELL DIR"},
      {".shell (*dir*) tail", ".SHELL (*dir*) TAIL"},
      {".shell (*dir", ".SHELL (*dir"},      // no "*)": the rest keeps its case
      {".shell dir*) x", ".SHELL DIR*) X"},  // no "(*": the whole line
      {".x *) a (*b", ".X *) A (*B"},        // "*)" first: from it to the end
      {".x (*a*)", ".X (*a*)"},
      {".loc (*2,3:é*)é", ".LOC (*2,3:é*)é"},  // only a to z change
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(quoral::fold_case_for_dispatch(c.line), c.expected);
  }
  EXPECT_EQ(text::upper(".label:x (*y*) z"), ".LABEL:X (*Y*) Z");  // as the label search folds
}

TEST(Fetch, PastTheLastLineGivesTheEndOfFileAndStays) {
  const quoral::LineTable table{"", "a&"};
  int32_t pointer = 1;
  EXPECT_EQ(quoral::fetch(table, pointer), "a");  // nothing to join after the last line
  EXPECT_EQ(pointer, 3);
  EXPECT_EQ(quoral::fetch(table, pointer), std::nullopt);
  EXPECT_EQ(pointer, 3);
}

// The text of .LOC and .PAU gets no line break; the next line of text, and
// the report of an illegal command, are written whole all the same.
TEST(TextOutput, OnlyTheTextOfLocateAndPauseGoesWithoutALineBreak) {
  CommandFile file(".LOC 1,1(*a*)\r\nb\r\n.LOC 1,1(*c*)\r\n.X\r\n.PAU (*d*)\r\ne\r\n");
  console::TestConsole t;
  t.press({'x'});
  EXPECT_EQ(run_quoral(t, file).code, 0);
  EXPECT_EQ(t.output(), "\r\nab\r\nc\r\nILLEGAL COMMAND .X\r\nde\r\n");
}

struct RunCase {
  std::string name;    // what the case shows
  std::string file;    // the command file's bytes
  std::string output;  // every byte on standard output
};

// Each file runs to the end of the table or an .END: exit code 0.
TEST(Loop, WritesTextLinesAndRunsDotLines) {
  const RunCase cases[] = {
      {"empty file", "", "\r\n"},
      {"text lines", "Hello\r\n\r\n world\r\n", "\r\nHello\r\n\r\n world\r\n"},
      {"blank then dot is text", " .END\r\nx\r\n", "\r\n .END\r\nx\r\n"},
      {"continuation", "ab&\r\ncd\r\n", "\r\nabcd\r\n"},
      {"three continuations", "a&\r\nb&\r\nc&\r\nd\r\ne\r\n", "\r\nab&\r\ncd\r\ne\r\n"},
      {"continuation on the last line", "x\r\nlast&\r\n", "\r\nx\r\nlast\r\n"},
      {"continued dot line", ".RE&\r\nM text\r\nx\r\n", "\r\nx\r\n"},
      {"lower-case commands", ".rem note\r\n.Label:a\r\nx\r\n.eNd\r\ny\r\n", "\r\nx\r\n"},
      {"only four characters count", ".ENDING\r\nnever\r\n", "\r\n"},
      {".END in the middle", "one\r\n.END\r\ntwo\r\n", "\r\none\r\n"},
      {"a lone dot", ".\r\n", "\r\n\r\nILLEGAL COMMAND .\r\n"},
      {"short dot line", ".go\r\nx\r\n", "\r\n\r\nILLEGAL COMMAND .GO\r\nx\r\n"},
      {"illegal with an argument", ".foo (*Arg x*) bar\r\nnext\r\n",
       "\r\n\r\nILLEGAL COMMAND .FOO (*Arg x*) BAR\r\nnext\r\n"},
      {"the end-of-file line is not illegal", ".end\r\n", "\r\n"},
  };
  expect_outputs(cases, [](console::TestConsole&, const console::ProgramEnd& end, const RunCase&) {
    expect_ran_to_the_end(end);
  });
}

TEST(Loop, TheEndClearsTheScreenInTheTextAttributeAndLeavesTheCursor) {
  for (const char* bytes : {"a\r\nb\r\n", "a\r\nb\r\n.END\r\nc\r\n"}) {
    SCOPED_TRACE(bytes);
    CommandFile file(bytes);
    console::TestConsole t;
    EXPECT_EQ(run_quoral(t, file).code, 0);
    EXPECT_TRUE(screen_is_blank(t, 31));
    EXPECT_EQ(t.screen().cursor_row(), 4);  // below the opening empty line, a and b
    EXPECT_EQ(t.screen().cursor_col(), 1);
  }
}

// Which end leaves the terminal erased is said by the end itself, never
// read off the screen: a cleared screen that ends by a failed search stands.
TEST(Loop, OnlyAnEndThroughAClearLeavesTheTerminalErased) {
  struct EndCase {
    const char* name;
    std::string bytes;
    std::initializer_list<console::KeyCode> keys;
    int erased_ends;
  };
  const EndCase cases[] = {
      {"end command", ".CLS\r\n.END\r\n", {}, 1},
      {"end of the file", "a\r\n", {}, 1},
      {"Esc at a pause", ".PAUSE\r\n.GOTO:NOWHERE\r\n", {console::key::kEsc}, 1},
      {"end-level menu", ".MENU ENDLEVEL (*Wx:*)\r\nW\r\nx\r\n.END\r\n", {'x'}, 1},
      {"a clear, then a label not found", ".CLS\r\n.GOTO:NOWHERE\r\n", {}, 0},
      {"a key at a pause, then a label not found", ".PAUSE\r\n.GOTO:NOWHERE\r\n", {'x'}, 0},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    CommandFile file(c.bytes);
    console::TestConsole t;
    t.press(c.keys);
    run_quoral(t, file);
    EXPECT_EQ(t.backend().erased_ends, c.erased_ends);
  }
}

// The terminal's answer where its cursor stood is waited for only by a
// frame that shows something placed from it: a cleared menu goes out
// without it, after a child too (whose own frame, with the run's first
// empty line, does wait).
TEST(Loop, ACleanedMenuWaitsForNoAnswerATextLineDoes) {
  const std::string menu =
      ".CLS\r\n.MENU BORDER CENTER (*12:ONE,TWO*)\r\n 1 one\r\n 2 two\r\n.END\r\n";
  struct WaitCase {
    const char* name;
    std::string bytes;
    int waits;  // for the answer
    int drops;  // of an answer that no frame needed
  };
  const WaitCase cases[] = {
      {"a cleared menu", menu, 0, 1},
      {"a text line that the clear wipes", "text\r\n" + menu, 0, 1},
      {"a cleared menu after a child", ".SHELL (*true*)\r\n" + menu, 1, 1},
      {"a text line left on the screen at the end", "text\r\n", 1, 0},
      {"text after the clear", ".CLS\r\ntext\r\n.PAUSE\r\n", 1, 0},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    CommandFile file(c.bytes + ".GOTO:NOWHERE\r\n");
    console::TestConsole t;
    t.backend().asks_start = true;
    t.press({'x', '2'});
    run_quoral(t, file);
    EXPECT_EQ(t.backend().start_waits, c.waits);
    EXPECT_EQ(t.backend().start_drops, c.drops);
  }
}

TEST(Loop, TextAfterAClearContinuesAtTheCursorInTheClearsColours) {
  // The missing label ends the run without a clear of its own.
  CommandFile file("before\r\n.CLSXYZ\r\nafter\r\n.GOTO:NOWHERE\r\n");
  console::TestConsole t;
  EXPECT_EQ(run_quoral(t, file).code, 0);
  EXPECT_EQ(t.output(), "\r\nbefore\r\nafter\r\n");
  EXPECT_EQ(t.row_text(2), std::string(80, ' '));
  EXPECT_EQ(t.row_text(3), "after" + std::string(75, ' '));
  EXPECT_EQ(t.screen().cell(3, 1).attr, 31);
  EXPECT_EQ(t.screen().cell(25, 80).attr, 31);
  EXPECT_EQ(t.screen().cursor_row(), 4);
}

TEST(Loop, TheFirstOutputIsAnEmptyLine) {
  CommandFile file("first\r\n.GOTO:NOWHERE\r\n");  // ends without a clear
  console::TestConsole t;
  t.console().locate(10, 5);
  run_quoral(t, file);
  EXPECT_EQ(t.output().substr(0, 2), "\r\n");
  EXPECT_EQ(t.row_text(11).substr(0, 6), "first ");
}

TEST(Loop, TextLinesAreWrittenEvenWhenOutputIsRedirected) {
  CommandFile file("one\r\n.CLS\r\ntwo\r\n");
  console::TestConsole t;
  t.backend().output_to_screen = false;
  run_quoral(t, file);
  EXPECT_EQ(t.output(), "\r\none\r\ntwo\r\n");
  EXPECT_TRUE(screen_is_blank(t, 31));
}

// A restart without a target runs for ever; a step budget on the test
// console ends it as the break key would, after exactly that many steps.
TEST(Loop, AStepBudgetEndsAnEndlessRunAsTheBreakKeyDoes) {
  const RunCase cases[] = {
      {"restart without target", "x\r\n.GOBACK\r\n", "\r\nx\r\nx\r\nx\r\n"},
      {"jump forward, then restart", ".GOTO:B\r\n.LABEL:B\r\n.GOBACK\r\n", "\r\n"},
      {"jump back to a label", ".LABEL:A\r\ny\r\n.GOBACK:A\r\n", "\r\ny\r\ny\r\n"},
  };
  expect_outputs(
      cases, [](console::TestConsole& t, const RunCase&) { t.backend().step_budget = 6; },
      [](console::TestConsole& t, const console::ProgramEnd& end, const RunCase&) {
        EXPECT_TRUE(end.by_break);
        EXPECT_EQ(t.backend().step_budget, 0);
      });
}

}  // namespace
}  // namespace quoral_test

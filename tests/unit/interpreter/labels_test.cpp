// Labels and jumps: .GOT, .GOB and the label search, as whole runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/test_console.h"
#include "interpreter/startup.h"
#include "tests/unit/interpreter/command_file.h"
#include "tests/unit/interpreter/output_cases.h"
#include "tests/unit/interpreter/screen_checks.h"

namespace quoral_test {
namespace {

using namespace std::string_literals;

struct JumpCase {
  std::string name;    // what the case shows
  std::string file;    // the command file's bytes
  std::string output;  // every byte on standard output
  bool cleared;        // ended by .END or the end of the table, not by a missing label
};

TEST(Jumps, FindTheFirstMatchingLabel) {
  const JumpCase cases[] = {
      {"forward", "a\r\n.GOTO:X\r\nskipped\r\n.LABEL:X\r\nb\r\n", "\r\na\r\nb\r\n", true},
      {"passed-over lines do not run", ".GOTO:X\r\n.END\r\n.CLS\r\n.LABEL:X\r\nok\r\n",
       "\r\nok\r\n", true},
      {"a label met in the run does nothing", ".LABEL:A\r\nx\r\n", "\r\nx\r\n", true},
      {"forward only: a label above", ".LABEL:UP\r\nx\r\n.GOTO:UP\r\ny\r\n", "\r\nx\r\n", false},
      {"back from line 1",
       ".GOTO:START\r\n.LABEL:AGAIN\r\nsecond\r\n.END\r\n.LABEL:START\r\nfirst\r\n"
       ".GOBACK:again\r\n",
       "\r\nfirst\r\nsecond\r\n", true},
      {"back, not found", "a\r\n.GOBACK:NONE\r\nb\r\n", "\r\na\r\n", false},
      {"case does not matter", ".goto:dOnE\r\nno\r\n.label:Done\r\nyes\r\n", "\r\nyes\r\n", true},
      {"trailing blanks and NULs do not matter", ".GOTO:X  \0\r\nno\r\n.LABEL:x \0 \r\nyes\r\n"s,
       "\r\nyes\r\n", true},
      {"a trailing tab does", ".GOTO:X\r\n.LABEL:X\t\r\nno\r\n.LABEL:X\r\nyes\r\n", "\r\nyes\r\n",
       true},
      {"a blank after the label's colon", ".GOTO:X\r\n.LABEL: X\r\nno\r\n.LABEL:X\r\nyes\r\n",
       "\r\nyes\r\n", true},
      {"a blank after the target's colon", ".GOTO: x\r\n.LABEL:X\r\nno\r\n.LABEL: X\r\nyes\r\n",
       "\r\nyes\r\n", true},
      {"duplicate labels", ".GOTO:D\r\n.LABEL:D\r\nfirst\r\n.END\r\n.LABEL:D\r\nsecond\r\n",
       "\r\nfirst\r\n", true},
      {"a label on the last line", ".GOTO:L\r\nskipped\r\n.LABEL:L", "\r\n", true},
      {"a label line with a continuation", ".GOTO:AB\r\n.LABEL:A&\r\nB\r\nafter\r\n",
       "\r\nafter\r\n", true},
      {"a target with a continuation", ".GOTO:&\r\nX\r\n.LABEL:X\r\nok\r\n", "\r\nok\r\n", true},
      {"the text after the colon is the name",
       ".GOTO:X\r\n.LAB X\r\n.LABELX:\r\nok\r\n.LABEL:X\r\n", "\r\n", true},
      {"a label of other words", ".GOTO:X\r\n.LABXYZ:X\r\nok\r\n", "\r\nok\r\n", true},
      {"empty target", ".GOTO:\r\n.LABEL:X\r\nx\r\n.LABEL\r\nnocolon\r\n.LABEL:  \r\nempty\r\n",
       "\r\nempty\r\n", true},
      {"a blank before the dot makes text", ".GOTO:X\r\n .LABEL:X\r\nafter\r\n", "\r\n", false},
      {".GOT without a colon", ".GOTO X\r\nnext\r\n", "\r\nnext\r\n", true},
  };
  expect_outputs(cases,
                 [](console::TestConsole& t, const console::ProgramEnd& end, const JumpCase& c) {
                   expect_ran_to_the_end(end);
                   if (c.cleared) {
                     EXPECT_TRUE(screen_is_blank(t, 31));
                   } else {
                     EXPECT_TRUE(screen_never_painted(t));
                   }
                 });
}

TEST(Jumps, AMissingLabelLeavesTheScreenAsItIs) {
  CommandFile file("shown\r\n.GOTO:NOWHERE\r\nnot shown\r\n");
  console::TestConsole t;
  EXPECT_EQ(run_quoral(t, file).code, 0);
  EXPECT_EQ(t.row_text(2).substr(0, 6), "shown ");
}

// A search that runs past the last line ends the run without a clear, and
// only at the loop's next step: a break due at that step still comes first.
TEST(Jumps, AFailedSearchEndsTheRunAtTheNextStep) {
  const struct {
    std::string name;
    std::string file;
    std::vector<console::KeyCode> keys;
    int64_t steps;  // loop steps allowed before the break
    bool by_break;
  } cases[] = {
      {".GOTO, its step taken", "a\r\n.GOTO:NOWHERE\r\n", {}, 4, false},
      {".GOTO, the break first", "a\r\n.GOTO:NOWHERE\r\n", {}, 3, true},
      {".GOBACK, its step taken", "a\r\n.GOBACK:NOWHERE\r\n", {}, 4, false},
      {".GOBACK, the break first", "a\r\n.GOBACK:NOWHERE\r\n", {}, 3, true},
      {"a menu choice, its step taken",
       "a\r\n.MENU (*1:NOWHERE*)\r\nitem\r\n.END\r\n",
       {'1'},
       4,
       false},
      {"a menu choice, the break first",
       "a\r\n.MENU (*1:NOWHERE*)\r\nitem\r\n.END\r\n",
       {'1'},
       3,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CommandFile file(c.file);
    console::TestConsole t;
    t.backend().keys.assign(c.keys.begin(), c.keys.end());
    t.backend().step_budget = c.steps;
    console::ProgramEnd end = run_quoral(t, file);
    EXPECT_EQ(end.by_break, c.by_break);
    EXPECT_EQ(end.code, 0);
    EXPECT_EQ(t.row_text(2).substr(0, 2), "a ");  // never cleared
  }
}

// A backend that ends the program once its output has grown past a limit,
// so that a run that would never end can be watched for a while.
class BoundedOutput : public console::TestBackend {
 public:
  explicit BoundedOutput(size_t limit) : limit_(limit) {}
  void write_output(std::string_view bytes) override {
    TestBackend::write_output(bytes);
    if (output.size() >= limit_) throw console::ProgramEnd{99, false};
  }

 private:
  size_t limit_;
};

TEST(Jumps, GobackWithoutATargetStartsAgainAtLineOne) {
  CommandFile file("A\r\n.GOBACK\r\n");
  BoundedOutput backend(13);
  console::Console con(backend);
  try {
    quoral::run(con, file.path());
  } catch (const console::ProgramEnd& end) {
    EXPECT_EQ(end.code, 99);
  }
  // The opening empty line only once: entry 0 is not fetched again.
  EXPECT_EQ(backend.output, "\r\nA\r\nA\r\nA\r\nA\r\n");
}

}  // namespace
}  // namespace quoral_test

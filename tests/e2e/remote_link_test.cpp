// Over a slow link: the cursor answer that a frame does not need is not
// waited for, and comes late as no key; the answers due are read before
// the terminal goes back to the shell, whose input never gets them; a
// launch pushed into the terminal's input is not read back.

#include <chrono>
#include <iterator>
#include <string>

#include "harness/pty_terminal.h"
#include "harness/shell.h"
#include "program_run.h"

namespace e2e {
namespace {

using namespace std::string_literals;

class RemoteLink : public ProgramFiles {
 protected:
  std::string menu_file() {
    return write_lines("menu.ini",
                       {".CLS", ".MENU BORDER SHADOW CENTER (*12:ONE,TWO*)", " 1  One", " 2  Two",
                        ".END", ".LABEL:TWO", "two chosen", ".GOTO:NOWHERE"});
  }
};

size_t count(const std::string& text, std::string_view what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The rows that a terminal which never answers gets cleared, each by EL 2:
// the sign that the program waited for the answer and gave up.
constexpr std::string_view kGaveUp = "\x1b[2K";

// The late answer, typed once the menu shows: taken out as the answer it
// is (CSI 7;1R would be F3), so the menu still waits for its choice.
void expect_late_answer_is_no_key(PtyTerminal& term, const std::string& answer) {
  ASSERT_FALSE(answer.empty()) << "the program asked";
  ASSERT_TRUE(term.type(answer));
  term.wait_quiet(Ms(300));
  EXPECT_FALSE(term.screen().find_text("two chosen")) << term.dump();
  ASSERT_TRUE(term.type("2"));
  EXPECT_TRUE(term.wait_for_text("two chosen")) << term.dump();
  ASSERT_TRUE(term.wait_exit()) << term.dump();
}

TEST_F(RemoteLink, ACleanedMenuIsShownBeforeTheAnswerComes) {
  const std::string file = menu_file();
  for (const auto& [rows, cols] : {std::pair{25, 80}, std::pair{24, 80}, std::pair{43, 132}}) {
    SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
    PtyTerminal term(quoral(file, {.rows = rows, .cols = cols, .answer = false}));
    ASSERT_TRUE(term.wait_for_text("Enter Choice:")) << term.dump();
    EXPECT_EQ(term.output().find(kGaveUp), std::string::npos) << "nothing waited for the answer";
    EXPECT_TRUE(term.screen().find_text("1  One")) << term.dump();
    EXPECT_EQ(term.cursor(), (Position{17, 51})) << term.dump();
    expect_late_answer_is_no_key(term, term.withheld_replies());
  }
}

// VELTIS paints its whole screen: it never waits for the answer either.
TEST_F(RemoteLink, TheNoticeIsShownBeforeTheAnswerComes) {
  PtyTerminal term({.argv = {kVeltis}, .answer = false});
  ASSERT_TRUE(term.wait_for_text(17, "Press Enter")) << term.dump();
  EXPECT_EQ(term.output().find(kGaveUp), std::string::npos) << "nothing waited for the answer";
  ASSERT_TRUE(term.type(term.withheld_replies()));
  term.wait_quiet(Ms(300));
  EXPECT_TRUE(term.screen().find_text("Press Enter")) << "the late answer is no Enter";
  ASSERT_TRUE(term.type("\r"));
  const auto end = term.wait_exit();
  ASSERT_TRUE(end) << term.dump();
  EXPECT_EQ(*end, (ExitStatus{0, 0}));
}

// A text line placed from the start cursor still waits for the answer and
// lands below where the shell's cursor stood.
TEST_F(RemoteLink, TextWrittenFirstIsPlacedAtTheStartCursor) {
  PtyTerminal term(quoral(write_lines("text.ini", {"hello", ".PAUSE", ".GOTO:NOWHERE"}),
                          {.prefill = "user$ QUORAL\r\n", .answer = false}));
  ASSERT_TRUE(term.wait_for([&] { return term.output().find("\x1b[c") != std::string::npos; }))
      << term.dump();
  ASSERT_TRUE(term.type("\x1b[7;1R\x1b[?62;22c"));
  ASSERT_TRUE(term.wait_for_text("Press Enter")) << term.dump();
  EXPECT_EQ(term.row_text(8), "hello") << term.dump();
  EXPECT_EQ(term.row_text(1), "user$ QUORAL") << term.dump();
  ASSERT_TRUE(term.type("x"));
  ASSERT_TRUE(term.wait_exit()) << term.dump();
}

// After a child the terminal is asked again, and the cleared menu after it
// goes out without the answer: no round trip of its own.
TEST_F(RemoteLink, AMenuAfterAChildAndAClearCostsNoRoundTrip) {
  const std::string file =
      write_lines("child.ini", {".SHELL (*echo child-ready; read line*)", ".CLS",
                                ".MENU BORDER CENTER (*12:ONE,TWO*)", " 1  One", " 2  Two", ".END",
                                ".LABEL:TWO", "two chosen", ".GOTO:NOWHERE"});
  PtyTerminal term(quoral(file, {.env = {"COMSPEC=/bin/sh"}}));
  ASSERT_TRUE(term.wait_for_text("child-ready")) << term.dump();
  term.set_answering(false);
  const size_t mark = term.mark();
  const auto typed = std::chrono::steady_clock::now();
  ASSERT_TRUE(term.type("\r"));
  ASSERT_TRUE(term.wait_for_text("Enter Choice:")) << term.dump();
  // A wait for the answer would be half a second at least.
  EXPECT_LT(std::chrono::steady_clock::now() - typed, Ms(450));
  EXPECT_EQ(count(term.output_since(mark), "\x1b[6n"), 1u) << "asked again after the child";
  expect_late_answer_is_no_key(term, term.withheld_replies());
}

// A new screen starts at its top on a terminal smaller than the model: the
// window that followed the cursor down to row 25 goes back up.
TEST_F(RemoteLink, AfterAClearTheWindowOf80x24StartsAtTheTop) {
  std::string shell;
  for (int row = 1; row <= 23; ++row) shell += "shell line " + std::to_string(row) + "\r\n";
  shell += "$ ";
  PtyTerminal term(
      quoral(write_lines("window.ini", {"first", ".PAUSE (*go*)", ".CLS", ".LOCATE 1,30 (*TITLE*)",
                                        ".LOCATE 20,1", ".PAUSE (*again*)", ".GOTO:NOWHERE"}),
             {.rows = 24, .prefill = shell}));
  ASSERT_TRUE(term.wait_for_text("go")) << term.dump();
  ASSERT_TRUE(term.type("x"));
  ASSERT_TRUE(term.wait_for_text("again")) << term.dump();
  EXPECT_EQ(term.row_text(1), std::string(29, ' ') + "TITLE") << term.dump();
  EXPECT_EQ(term.cursor(), (Position{20, 6})) << term.dump();
  ASSERT_TRUE(term.type("x"));
  ASSERT_TRUE(term.wait_exit()) << term.dump();
}

// The shell after the run reads what is left in the terminal's input.
Launch then_shell_reads(const std::string& command, Launch base) {
  base.argv = {"sh", "-c",
               command +
                   "; stty -icanon -echo min 0 time 5; "
                   "left=$(dd bs=64 count=1 2>/dev/null | od -An -c); stty sane; "
                   "echo \"left=[$left]\""};
  return base;
}

// An answer that comes 0.8 s after the query, later than any frame waits
// for it, is still read before the run gives the terminal back, however
// the run ends.
TEST_F(RemoteLink, AnAnswerWithinASecondNeverReachesTheShell) {
  const std::initializer_list<std::string_view> files[] = {
      {".GOTO:NOWHERE"},                         // the first empty line left standing
      {".CLS", ".LOCATE 1,1", ".GOTO:NOWHERE"},  // nothing that needs the answer
      {".END"},
  };
  for (const auto& lines : files) {
    const std::string file = write_lines("short.ini", lines);
    SCOPED_TRACE(read("short.ini"));
    PtyTerminal term(then_shell_reads(kQuoral + " " + file, {.reply_delay = Ms(800)}));
    ASSERT_TRUE(term.wait_for_text("left=")) << term.dump();
    EXPECT_TRUE(term.screen().find_text("left=[]")) << term.dump();
    ASSERT_TRUE(term.wait_exit()) << term.dump();
  }
}

// The break key, or any signal, within the answer's window: the handler
// reads the answer still due before it gives the terminal back.
TEST_F(RemoteLink, AnAnswerStillDueAtABreakNeverReachesTheShell) {
  const std::string file = write_lines("pause.ini", {".CLS", ".LOCATE 1,1", ".PAUSE"});
  PtyTerminal term(
      then_shell_reads("trap '' INT; " + kQuoral + " " + file, {.reply_delay = Ms(400)}));
  ASSERT_TRUE(term.wait_for_text("Press Enter")) << term.dump();
  ASSERT_TRUE(term.replies_due()) << "the break comes before the answer";
  ASSERT_TRUE(term.type("\x03"));
  ASSERT_TRUE(term.wait_for_text("left=")) << term.dump();
  EXPECT_TRUE(term.screen().find_text("left=[]")) << term.dump();
  ASSERT_TRUE(term.wait_exit()) << term.dump();
}

// A terminal that let a query's whole window pass without an answer is not
// asked again after a child, nor waited for.
TEST_F(RemoteLink, ATerminalThatDoesNotAnswerIsAskedOnce) {
  const std::string file = write_lines(
      "children.ini", {".SHELL (*true*)", ".SHELL (*true*)", ".SHELL (*true*)", ".GOTO:NOWHERE"});
  PtyTerminal term(quoral(file, {.env = {"COMSPEC=/bin/sh"}, .answer = false}));
  const auto end = term.wait_exit();
  ASSERT_TRUE(end) << term.dump();
  EXPECT_EQ(*end, (ExitStatus{0, 0}));
  EXPECT_EQ(count(term.output(), "\x1b[6n"), 1u);
}

// Keystrokes pushed into the terminal's input go to the shell, whether the
// answer came late (after the frame's wait) or never: the run reads what
// is due before it pushes, and nothing after.
TEST_F(RemoteLink, ALaunchThroughTheTerminalIsNotEatenByTheWait) {
  if (!tiocsti_allowed()) GTEST_SKIP() << "TIOCSTI is switched off (dev.tty.legacy_tiocsti)";
  const std::string file = write_lines("launch.ini", {".LAUNCH (*echo LAUNCHED*)"});
  const std::string err = (dir_ / "err").string();
  for (const bool answers : {true, false}) {
    SCOPED_TRACE(answers ? "an answer after 0.6 s" : "no answer");
    PtyTerminal term(
        {.argv = {"sh", "-c",
                  kQuoral + " " + file + " 2>" + err + "; read -r line; echo \"got=[$line]\""},
         .env = {"QUORAL_TYPEAHEAD"},
         .answer = answers,
         .reply_delay = Ms(600)});
    ASSERT_TRUE(term.wait_for_text("got=")) << term.dump();
    if (read("err").find("could not be handed") != std::string::npos)
      GTEST_SKIP() << "the kernel refused TIOCSTI: " << read("err");
    EXPECT_TRUE(term.screen().find_text("got=[echo LAUNCHED]")) << term.dump();
    ASSERT_TRUE(term.wait_exit()) << term.dump();
  }
}

}  // namespace
}  // namespace e2e

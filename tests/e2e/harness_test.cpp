// The harness itself, against /bin/sh, bash and printf: what a test of the
// programs relies on it to show and to do.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "harness/multiplexer.h"
#include "harness/pty_terminal.h"
#include "harness/shell.h"
#include "support/scratch_directory.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// sh writing bytes as they stand (printf '%s' does no escapes of its own).
Launch show(const std::string& bytes) {
  // The second "sh" becomes the script's $0, which makes bytes its $1. Passed as an argument, the
  // bytes are never parsed as shell code.
  return {.argv = {"sh", "-c", "printf '%s' \"$1\"", "sh", bytes}};
}

Launch sh(const std::string& script) {
  return {.argv = {"sh", "-c", script}};
}

// The whole row must equal the text. A command line that merely contains it, as the shell echoes
// it, does not count.
bool has_row(const PtyTerminal& term, std::string_view text) {
  for (int row = 1; row <= term.screen().rows(); ++row) {
    if (term.row_text(row) == text) return true;
  }
  return false;
}

// A directory of its own for each test that needs files.
class HarnessFiles : public ::testing::Test {
 protected:
  // Must stay above dir_, which is initialised from it: members are initialised in the order they
  // are declared.
  test_support::ScratchDirectory scratch_{"harness"};
  const fs::path dir_ = scratch_.path();
};

struct SgrCase {
  const char* sgr;  // parameters of ESC [ ... m
  int fg_index;     // -1: not indexed
  Rgb fg;
  int bg_index;
  Rgb bg;
  bool bold, blink, reverse, underline;
};

constexpr Rgb kDefaultFg{240, 240, 240};  // libvterm's default colours
constexpr Rgb kDefaultBg{0, 0, 0};

// An indexed colour is expected with both its index and its RGB value: 91 is index 9, 100 is index
// 8. A direct colour has index -1 even where its RGB equals a palette entry, as 170;85;0 equals
// index 3. Bold does not brighten: 1;37 stays index 7.
const SgrCase kSgrCases[] = {
    {"31", 1, {0xAA, 0, 0}, -1, kDefaultBg, false, false, false, false},
    {"44", -1, kDefaultFg, 4, {0, 0, 0xAA}, false, false, false, false},
    {"91", 9, {0xFF, 0x55, 0x55}, -1, kDefaultBg, false, false, false, false},
    {"33;100", 3, {0xAA, 0x55, 0}, 8, {0x55, 0x55, 0x55}, false, false, false, false},
    {"38;2;1;2;3", -1, {1, 2, 3}, -1, kDefaultBg, false, false, false, false},
    {"48;2;170;85;0", -1, kDefaultFg, -1, {0xAA, 0x55, 0}, false, false, false, false},
    {"1;37;41", 7, {0xAA, 0xAA, 0xAA}, 1, {0xAA, 0, 0}, true, false, false, false},
    {"5", -1, kDefaultFg, -1, kDefaultBg, false, true, false, false},
    {"7", -1, kDefaultFg, -1, kDefaultBg, false, false, true, false},
    {"4", -1, kDefaultFg, -1, kDefaultBg, false, false, false, true},
};

TEST(HarnessScreen, ColoursAndAttributesOfEachCell) {
  std::string bytes;
  // A case fills one row: an X with the attributes in column 1, then a reset and a plain dot in
  // column 2. The reset keeps one case from colouring the next, and the first case lands on row 1.
  for (const SgrCase& c : kSgrCases) bytes += std::string("\x1b[") + c.sgr + "mX\x1b[0m.\r\n";
  PtyTerminal term(show(bytes));
  ASSERT_TRUE(term.started()) << term.error();
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  int row = 1;
  for (const SgrCase& c : kSgrCases) {
    SCOPED_TRACE(c.sgr);
    Cell x = term.cell(row, 1);
    EXPECT_EQ(x.glyph, U'X');
    EXPECT_EQ(x.fg.index, c.fg_index);
    EXPECT_EQ(x.fg.rgb, c.fg);
    // An index of -1 alone does not mean default: 38;2;1;2;3 has no index either, but its RGB
    // differs from the default, so is_default must be false.
    EXPECT_EQ(x.fg.is_default, c.fg_index < 0 && c.fg == kDefaultFg);
    EXPECT_EQ(x.bg.index, c.bg_index);
    EXPECT_EQ(x.bg.rgb, c.bg);
    EXPECT_EQ(x.bold, c.bold);
    EXPECT_EQ(x.blink, c.blink);
    EXPECT_EQ(x.reverse, c.reverse);
    EXPECT_EQ(x.underline, c.underline);
    Cell after_reset = term.cell(row, 2);
    EXPECT_TRUE(after_reset.fg.is_default && after_reset.bg.is_default);
    EXPECT_FALSE(after_reset.bold || after_reset.blink || after_reset.reverse);
    ++row;
  }
}

TEST(HarnessScreen, Utf8TextRowsAndWhereTextStands) {
  // Columns count characters, not UTF-8 bytes: three box characters and a blank put "café" at
  // column 5 and its é at column 8. The cursor jump to row 3 leaves row 2 unwritten.
  PtyTerminal term(show("\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 caf\xC3\xA9  \r\n\x1b[3;20Hthere"));
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  EXPECT_EQ(term.row_text(1), "╔═╗ café");  // trailing blanks dropped
  EXPECT_EQ(term.cell(1, 1).glyph, U'╔');
  EXPECT_EQ(term.cell(1, 8).glyph, U'é');
  EXPECT_EQ(term.cell(2, 1).glyph, U' ');  // never written
  EXPECT_EQ(term.screen().find_text("café"), (Position{1, 5}));
  EXPECT_EQ(term.screen().find_text("there"), (Position{3, 20}));
  EXPECT_EQ(term.screen().find_text("absent"), std::nullopt);
  // Rows count from 1 to 25 here; a row just outside either end reads as empty text.
  EXPECT_EQ(term.row_text(0), "");
  EXPECT_EQ(term.row_text(26), "");
  // The dump puts the row number and a bar before the text, and column 20 leaves 19 blanks ahead
  // of "there".
  EXPECT_NE(term.dump().find(" 3|                   there\n"), std::string::npos) << term.dump();
}

TEST(HarnessScreen, CursorPositionAndVisibility) {
  // The read holds the script between its two cursor states. Without it the cursor could be shown
  // again before the test had looked at the hidden one.
  PtyTerminal term(
      sh("stty -echo; printf '\\033[5;10H\\033[?25l'; read x; "
         "printf '\\033[?25h\\033[2;3H'"));
  ASSERT_TRUE(term.wait_for([&] { return !term.cursor_visible(); })) << term.dump();
  EXPECT_EQ(term.cursor(), (Position{5, 10}));
  term.type("\r");
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  EXPECT_TRUE(term.cursor_visible());
  EXPECT_EQ(term.cursor(), (Position{2, 3}));
}

TEST(HarnessScreen, PrefilledPromptStaysAndTheProgramStartsBelowIt) {
  Launch launch = show("hello");
  // The closing CR LF leaves the cursor at the start of row 2, where "hello" then fills columns 1
  // to 5 and leaves the cursor in column 6.
  launch.prefill = "user@host:~$ run\r\n";
  PtyTerminal term(launch);
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  EXPECT_EQ(term.row_text(1), "user@host:~$ run");
  EXPECT_EQ(term.row_text(2), "hello");
  EXPECT_EQ(term.cursor(), (Position{2, 6}));
  EXPECT_EQ(term.output(), "hello");  // the prefill is not the program's output
}

// Raw mode, ask, read up to the final R of the report, and show it.
const char* const kAskCursor =
    "stty -icanon -echo min 0 time 20; printf '\\033[6n'; reply=''; "
    "while c=$(dd bs=1 count=1 2>/dev/null) && [ -n \"$c\" ]; do "
    "reply=\"$reply$c\"; [ \"$c\" = R ] && break; done; stty sane; "
    "printf 'reply=%s|\\n' \"${reply#?}\"";

TEST(HarnessQueries, CursorPositionReportIsAnsweredAtTheEmulatorsCursor) {
  Launch launch = sh(kAskCursor);
  // Two line ends put the cursor at row 3, column 1, hence the report 3;1. The script strips the
  // reply's first character, the Esc, so that the rest can be shown as plain text.
  launch.prefill = "$ ask\r\n\r\n";
  PtyTerminal term(launch);
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  EXPECT_TRUE(has_row(term, "reply=[3;1R|")) << term.dump();
  EXPECT_NE(term.output().find("\x1b[6n"), std::string::npos);
  EXPECT_EQ(term.withheld_replies(), "");
}

// The modes a program can leave set, asked of the emulator, whose answer
// goes to no program.
TEST(HarnessQueries, DecModesOfTheEmulator) {
  Emulator emulator(25, 80);
  struct Case {
    int mode;
    bool at_start;
  } cases[] = {{1, false},    {6, false},    {7, true},    {25, true},
               {1000, false}, {1006, false}, {2004, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(emulator.dec_mode(c.mode), c.at_start) << c.mode;
    // Flips the mode away from its starting state: "l" resets one that was on, "h" sets one that
    // was off.
    emulator.feed("\x1b[?" + std::to_string(c.mode) + (c.at_start ? "l" : "h"));
    EXPECT_EQ(emulator.dec_mode(c.mode), !c.at_start) << c.mode;
  }
  EXPECT_EQ(emulator.take_replies(), "");
}

// A delayed answer is on its way, not sent, until its delay has passed.
TEST(HarnessQueries, ADelayedAnswerComesAfterItsDelay) {
  Launch launch = sh(kAskCursor);
  launch.reply_delay = Ms(400);
  const auto start = std::chrono::steady_clock::now();
  PtyTerminal term(launch);
  ASSERT_TRUE(term.wait_for([&] { return term.replies_due(); })) << term.dump();
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  EXPECT_GE(std::chrono::steady_clock::now() - start, Ms(400));
  EXPECT_TRUE(has_row(term, "reply=[1;1R|")) << term.dump();
}

// The emulated keyboard protocol answers with the flags in force and keeps
// their stack; the rest of the output reaches the screen in order.
TEST(HarnessQueries, TheKeyboardProtocolsStack) {
  Launch launch =
      sh("printf 'a\\033[>1u\\033[>5ub\\033[<uc\\033[=3;1u'; printf '\\033[<2u\\033[>2u'");
  launch.keyboard_protocol = true;
  PtyTerminal term(launch);
  ASSERT_TRUE(term.wait_for_text("abc")) << term.dump();
  ASSERT_TRUE(term.wait_for([&] { return term.keyboard_flags() == std::vector<int>{2}; }))
      << ::testing::PrintToString(term.keyboard_flags());
  ASSERT_TRUE(term.wait_exit()) << term.dump();
}

TEST(HarnessQueries, ATerminalThatNeverAnswers) {
  Launch launch = sh(kAskCursor);
  // The emulator still forms its reply, but it is withheld from the program. With no prefill the
  // cursor is at home, so the withheld report says 1;1.
  launch.answer = false;
  PtyTerminal term(launch);
  ASSERT_TRUE(term.wait_exit()) << term.dump();  // dd gives up after 2 s (time 20)
  EXPECT_TRUE(has_row(term, "reply=|")) << term.dump();
  EXPECT_EQ(term.withheld_replies(), "\x1b[1;1R");
}

TEST_F(HarnessFiles, StandardStreamsRedirected) {
  fs::path out = dir_ / "out.txt";
  fs::path in = dir_ / "in.txt";
  std::ofstream(in) << "abc\n";
  // Standard output goes to the file, so the screen and the output log hold just what the script
  // writes to standard error.
  PtyTerminal term({.argv = {"sh", "-c",
                             "read line; printf 'to-file %s' \"$line\"; "
                             "printf 'to-screen' >&2"},
                    .stdin_path = in.string(),
                    .stdout_path = out.string()});
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  EXPECT_EQ(term.row_text(1), "to-screen");
  EXPECT_EQ(term.output(), "to-screen");
  EXPECT_EQ(test_support::file_contents(out), "to-file abc");
}

TEST_F(HarnessFiles, EnvironmentAndWorkingDirectory) {
  // ${NO_COLOR-unset} gives "unset" for a variable that does not exist; one set to nothing would
  // print as empty. The blank in EXTRA shows that an entry arrives whole.
  PtyTerminal term({.argv = {"sh", "-c",
                             "printf '%s|%s|%s|%s' \"$TERM\" \"$PWD\" \"$EXTRA\" "
                             "\"${NO_COLOR-unset}\""},
                    .env = {"EXTRA=x y"},
                    .cwd = dir_.string()});
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  EXPECT_EQ(term.row_text(1), "xterm-256color|" + dir_.string() + "|x y|unset");
}

TEST_F(HarnessFiles, StartFailuresAreReported) {
  PtyTerminal missing({.argv = {"/nonexistent/program"}});
  EXPECT_FALSE(missing.started());
  EXPECT_NE(missing.error().find("cannot run /nonexistent/program"), std::string::npos);
  // The program itself exists, so the failure can come from the directory alone.
  PtyTerminal bad_dir({.argv = {"true"}, .cwd = (dir_ / "absent").string()});
  EXPECT_FALSE(bad_dir.started());
  EXPECT_NE(bad_dir.error().find("cannot enter"), std::string::npos) << bad_dir.error();
}

// A script and how it must end: an exit code with signal 0, or code -1 with the signal that killed
// it.
struct EndCase {
  const char* script;
  ExitStatus status;
};

TEST(HarnessProcess, ExitCodesAndSignals) {
  // kill -INT shows the program starts with default signal handling, even
  // under a runner that ignores SIGINT.
  const EndCase cases[] = {
      {"exit 0", {0, 0}},
      {"exit 3", {3, 0}},
      {"kill -TERM $$", {-1, SIGTERM}},
      {"kill -INT $$", {-1, SIGINT}},
  };
  for (const EndCase& c : cases) {
    PtyTerminal term(sh(c.script));
    std::optional<ExitStatus> end = term.wait_exit();
    ASSERT_TRUE(end) << c.script << '\n' << term.dump();
    EXPECT_EQ(*end, c.status) << c.script;
    EXPECT_EQ(term.exit_status(), end);
  }
}

TEST(HarnessProcess, CtrlCFromTheKeyboardInterruptsTheForegroundProgram) {
  // exec puts sleep in the shell's own process, so the interrupt ends the very process whose
  // status the test waits for.
  PtyTerminal term(sh("echo ready; exec sleep 30"));
  ASSERT_TRUE(term.wait_for_text("ready")) << term.dump();
  term.type("\x03");
  std::optional<ExitStatus> end = term.wait_exit();
  ASSERT_TRUE(end) << term.dump();
  EXPECT_EQ(*end, (ExitStatus{-1, SIGINT}));
}

TEST(HarnessProcess, ModesLeftAtExitComparedWithTheStart) {
  // "stty sane" turns IUTF8 off, a flag the comparison covers, so it is set again afterwards.
  PtyTerminal clean(sh("stty -icanon -echo; stty sane; stty iutf8"));
  ASSERT_TRUE(clean.wait_exit()) << clean.dump();
  ASSERT_TRUE(clean.modes_at_exit());
  EXPECT_EQ(mode_difference(clean.initial_modes(), *clean.modes_at_exit()), "");

  PtyTerminal raw(sh("stty -icanon -echo min 0"));
  ASSERT_TRUE(raw.wait_exit()) << raw.dump();
  ASSERT_TRUE(raw.modes_at_exit());
  // The entries follow the tables' order, flags before control characters, not the order of the
  // stty arguments.
  EXPECT_EQ(mode_difference(raw.initial_modes(), *raw.modes_at_exit()),
            "ICANON on -> off; ECHO on -> off; VMIN 1 -> 0");
}

TEST(HarnessProcess, WaitsGiveUpAtTheTimeoutOrOnceTheProgramHasEnded) {
  using Clock = std::chrono::steady_clock;
  // A tick every 50 ms means that the output is never silent for the 500 ms asked of wait_quiet
  // below, which must then give up at its 1000 ms limit.
  PtyTerminal running(sh("echo ticking; while :; do echo tick; sleep 0.05; done"));
  ASSERT_TRUE(running.wait_for_text("ticking")) << running.dump();
  Clock::time_point start = Clock::now();
  EXPECT_FALSE(running.wait_for_text("never", Ms(300)));
  EXPECT_GE(Clock::now() - start, Ms(300));
  EXPECT_FALSE(running.wait_quiet(Ms(500), Ms(1000)));
  EXPECT_FALSE(running.wait_exit(Ms(100)));

  PtyTerminal ended(sh("echo done"));
  start = Clock::now();
  // Called with the default timeout: once the program has ended the text can no longer come, so
  // the wait must return early.
  EXPECT_FALSE(ended.wait_for_text("never"));
  EXPECT_LT(Clock::now() - start, Ms(5000));  // well before the 10 s timeout
  EXPECT_TRUE(ended.exited());
  EXPECT_TRUE(ended.wait_quiet());
}

TEST(HarnessProcess, OutputLogFromAMark) {
  PtyTerminal term(sh("echo one; read x; echo two"));
  ASSERT_TRUE(term.wait_for_text("one")) << term.dump();
  // Taken before the line is typed, so that the terminal's echo of it falls after the mark.
  size_t mark = term.mark();
  term.type_line("typed");
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  EXPECT_EQ(term.output().substr(0, mark), "one\r\n");
  EXPECT_EQ(term.output_since(mark), "typed\r\ntwo\r\n");  // the echo, then the program's line
}

TEST(HarnessProcess, ResizeReachesTheProgram) {
  // A shell runs a trap once its foreground command has ended, so the short sleeps bound the delay
  // before the new size is printed.
  PtyTerminal term(sh("trap 'stty size' WINCH; stty size; while :; do sleep 0.05; done"));
  ASSERT_TRUE(term.wait_for_text("25 80")) << term.dump();
  term.resize(30, 100);
  EXPECT_TRUE(term.wait_for_text("30 100")) << term.dump();
  EXPECT_EQ(term.screen().rows(), 30);
}

bool process_gone(pid_t pid) {
  // Gone, or a zombie waiting for a parent that does not reap.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pid_field, name, state;
  // The first three fields of stat are the pid, the name in parentheses and the state. Reading by
  // blanks needs a name without any, such as (sleep). A file that cannot be opened fails the read
  // and counts as gone.
  return !(stat >> pid_field >> name >> state) || state == "Z";
}

TEST(HarnessShell, TypedCommandRunsAndTheShellExits) {
  PtyTerminal term(interactive_bash());
  ASSERT_TRUE(term.started()) << term.error();
  // The typed line holds the sum and not its result, so a row of "42" can come from the command's
  // run alone.
  ASSERT_TRUE(type_command(term, "echo $((6 * 7))")) << term.dump();
  EXPECT_TRUE(term.wait_for([&] { return has_row(term, "42"); })) << term.dump();
  ASSERT_TRUE(type_command(term, "exit 5")) << term.dump();
  std::optional<ExitStatus> end = term.wait_exit();
  ASSERT_TRUE(end) << term.dump();
  EXPECT_EQ(*end, (ExitStatus{5, 0}));
}

TEST(HarnessShell, KeysPushedByAProgramAreReadByTheShell) {
  if (access("/usr/bin/perl", X_OK) != 0) GTEST_SKIP() << "no perl to push keys";
  PtyTerminal term(interactive_bash());
  // 0x5412 is TIOCSTI; the text is split so that only its run prints "pushed".
  ASSERT_TRUE(type_command(
      term,
      R"(perl -e 'ioctl(STDIN, 0x5412, $_) or die "TIO" . "CSTI refused\n" for split //, "echo pu" . "shed\n"')"))
      << term.dump();
  auto pushed = [&] { return has_row(term, "pushed"); };
  // find_text also matches inside a row, so the message is split in the typed command too;
  // otherwise the echoed command would look like a refusal.
  auto refused = [&] { return term.screen().find_text("TIOCSTI refused").has_value(); };
  ASSERT_TRUE(term.wait_for([&] { return pushed() || refused(); })) << term.dump();
  if (refused()) GTEST_SKIP() << "TIOCSTI refused here";
}

// Both shells run commands as jobs that Ctrl+Z stops and fg continues.
TEST(HarnessShell, JobControlInBashAndZsh) {
  for (const Launch& shell : {interactive_bash(), interactive_zsh()}) {
    PtyTerminal term(shell);
    ASSERT_TRUE(term.started()) << shell.argv[0] << ": " << term.error();
    ASSERT_TRUE(type_command(term, "sh -c 'read x; echo got-$x'")) << shell.argv[0] << term.dump();
    // The job must hold the foreground before Ctrl+Z is typed, or the key would reach the shell
    // instead.
    ASSERT_GT(term.wait_for_job(), 0) << shell.argv[0] << term.dump();
    ASSERT_TRUE(term.type("\x1a"));
    // The shell leads its own process group, so a foreground group equal to its pid means that it
    // has taken the terminal back from the stopped job.
    ASSERT_TRUE(term.wait_for([&] { return term.foreground_group() == term.pid(); }));
    ASSERT_TRUE(wait_for_prompt(term)) << shell.argv[0] << term.dump();
    ASSERT_TRUE(term.type_line("fg"));
    // Waits for the job to be in front again, so that "it" is read by the job and not by the shell
    // as a command.
    ASSERT_GT(term.wait_for_job(), 0) << shell.argv[0] << term.dump();
    ASSERT_TRUE(term.type_line("it"));
    EXPECT_TRUE(term.wait_for([&] { return has_row(term, "got-it"); }))
        << shell.argv[0] << term.dump();
  }
}

// The job ignores the hang-up that closing the terminal sends.
TEST(HarnessShell, ClosingKillsTheShellsForegroundJob) {
  // Declared outside the block, because the pid is needed after the terminal's destructor has run.
  pid_t job = 0;
  {
    PtyTerminal term(interactive_bash());
    // The single quotes leave $$ to the inner sh, and exec keeps that pid for sleep. An ignored
    // signal stays ignored across exec, so the hang-up alone does not end the job.
    ASSERT_TRUE(type_command(term, "sh -c 'trap \"\" HUP; echo pid=$$; exec sleep 1000'"))
        << term.dump();
    ASSERT_TRUE(term.wait_for([&] {
      for (int row = 1; row <= term.screen().rows() && job == 0; ++row) {
        std::string text = term.row_text(row);
        // The echoed command has "pid=" further along its row, so only a row that begins with it
        // gives the number.
        if (text.starts_with("pid=")) job = std::atoi(text.c_str() + 4);
      }
      return job > 0;
    })) << term.dump();
  }
  // Allows up to 100 waits of 50 ms, 5 s in all, for the job to disappear.
  for (int i = 0; i < 100 && !process_gone(job); ++i) usleep(50000);
  EXPECT_TRUE(process_gone(job)) << "pid " << job;
}

// tmux and GNU screen between a program and the emulator: the window fills
// the screen, the program sees the multiplexer's TERM (and STY in screen),
// and each captures its window's text.
TEST(HarnessMultiplexer, ProgramRunsInTheOneWindow) {
  for (Multiplexer::Kind kind : {Multiplexer::kTmux, Multiplexer::kScreen}) {
    const char* name = kind == Multiplexer::kTmux ? "tmux" : "screen";
    // ${STY:+ sty} adds " sty" where STY is set and not empty, which is expected in screen and not
    // in tmux.
    const std::string seen =
        kind == Multiplexer::kTmux ? "in tmux-256color hi" : "in screen.xterm-256color hi sty";
    // Declared before the terminal, so it is destroyed after it and outlives the client running
    // there.
    Multiplexer mux(kind);
    PtyTerminal term(
        mux.launch({"sh", "-c", "echo \"in $TERM $GREETING${STY:+ sty}\"; read x; exit 3"},
                   {.rows = 24, .cols = 80}, {"GREETING=hi"}));
    ASSERT_TRUE(term.started()) << term.error();
    ASSERT_TRUE(term.wait_for_text(1, "in ")) << name << term.dump();
    EXPECT_EQ(term.row_text(1), seen) << name;
    // The capture may go on past the first row's text, so only its beginning is compared.
    EXPECT_EQ(mux.capture().substr(0, seen.size()), seen) << name;
    EXPECT_FALSE(mux.inner_exit()) << name;
    ASSERT_TRUE(term.type_line("x"));
    // This is the exit code of the program in the window, 3 from its script; before the line was
    // typed there was none.
    EXPECT_TRUE(term.wait_for([&] { return mux.inner_exit() == 3; })) << name << term.dump();
  }
}

}  // namespace
}  // namespace e2e

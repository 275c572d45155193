// The kitty keyboard protocol, on a terminal that answers for it and keeps
// its stack of flags: pushed when the terminal is taken, popped whenever it
// is given back (a child, a stop, every end, a signal), so that the stack is
// empty whenever anything else reads the keys; the keys' forms under it give
// the PC's codes, and the keys of the signal characters their signals. A
// terminal without it is sent nothing of it.

#include <signal.h>

#include <string>
#include <vector>

#include "harness/pty_terminal.h"
#include "program_run.h"

namespace e2e {
namespace {

using namespace std::string_literals;

class KeyboardProtocol : public ProgramFiles {
 protected:
  Launch kitty(const std::string& file, Launch base = {}) const {
    base.keyboard_protocol = true;
    base.env.push_back("COMSPEC=/bin/sh");
    return quoral(file, base);
  }
};

const std::vector<int> kPushed = {1};
const std::vector<int> kEmpty = {};

TEST_F(KeyboardProtocol, PushedAtTheTakeAndPoppedBeforeAChildAndAtTheEnd) {
  const std::string file =
      write_lines("run.ini", {".PAUSE (*first*)", ".SHELL (*echo child-ready; read x*)",
                              ".PAUSE (*second*)", ".GOTO:NOWHERE"});
  PtyTerminal term(kitty(file));
  ASSERT_TRUE(term.wait_for_text("first")) << term.dump();
  ASSERT_TRUE(term.wait_for([&] { return term.keyboard_flags() == kPushed; })) << term.dump();
  ASSERT_TRUE(term.type("x"));
  ASSERT_TRUE(term.wait_for_text("child-ready")) << term.dump();
  EXPECT_EQ(term.keyboard_flags(), kEmpty) << "the child reads legacy keys";
  ASSERT_TRUE(term.type("\r"));
  ASSERT_TRUE(term.wait_for_text("second")) << term.dump();
  EXPECT_EQ(term.keyboard_flags(), kPushed) << "pushed again on the take after the child";
  ASSERT_TRUE(term.type("x"));
  const auto end = term.wait_exit();
  ASSERT_TRUE(end) << term.dump();
  EXPECT_EQ(*end, (ExitStatus{0, 0}));
  EXPECT_EQ(term.keyboard_flags(), kEmpty);
  EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_at_exit()), "");
}

// Esc comes as CSI 27 u and ends the pause; a terminal without the
// protocol ends the same way and is sent no push or pop.
TEST_F(KeyboardProtocol, EscAtAPauseWithAndWithoutIt) {
  const std::string file = write_lines("esc.ini", {".PAUSE (*waiting*)", "went on", ".PAUSE"});
  for (const bool has_it : {true, false}) {
    SCOPED_TRACE(has_it ? "with the protocol" : "without");
    PtyTerminal term(quoral(file, {.keyboard_protocol = has_it}));
    ASSERT_TRUE(term.wait_for_text("waiting")) << term.dump();
    if (has_it) {
      ASSERT_TRUE(term.wait_for([&] { return !term.keyboard_flags().empty(); })) << term.dump();
    }
    ASSERT_TRUE(term.type(has_it ? "\x1b[27u" : "\x1b"));
    const auto end = term.wait_exit();
    ASSERT_TRUE(end) << term.dump();
    EXPECT_EQ(*end, (ExitStatus{0, 0}));
    EXPECT_FALSE(term.screen().find_text("went on")) << term.dump();
    EXPECT_EQ(term.keyboard_flags(), kEmpty);
    if (!has_it) {
      EXPECT_EQ(term.output().find("\x1b[>"), std::string::npos);
      EXPECT_EQ(term.output().find("\x1b[<"), std::string::npos);
    }
  }
}

// The keys as the protocol sends them, and the legacy forms it keeps, give
// the PC's codes; Ctrl+\ is its code, as without the protocol.
TEST_F(KeyboardProtocol, KeysGiveThePcCodes) {
  const struct {
    const char* bytes;
    int code;
  } keys[] = {
      {"\x1b[27;3u", -0x01},
      {"\x1b[13;5u", 10},
      {"\x1b[13;3u", -0x1C},
      {"\x1b[9;5u", -0x94},
      {"\x1b[127;5u", 127},
      {"\x1b[97;5u", 1},
      {"\x1b[120;3u", -0x2D},
      {"\x1b[49;3u", -0x78},
      {"\x1b[32;5u", -0x03},
      {"\x1b[92;5u", 28},
      {"\x1b[57417u", -0x4B},
      {"\x1bOP", -0x3B},
      {"\x1b[13~", -0x3D},
      {"\x1b[1;5A", -0x8D},
      {"\x1b[15;2~", -0x58},
      {"\x1b[Z", -0x0F},
      {"q", 'q'},
      {"\r", 13},
  };
  Launch launch{.argv = {BIN_DIR "/console_probe"}, .keyboard_protocol = true};
  for (size_t i = 0; i < std::size(keys); ++i) launch.argv.push_back("key");
  PtyTerminal term(launch);
  ASSERT_TRUE(term.started()) << term.error();
  for (const auto& key : keys) {
    SCOPED_TRACE(testing::PrintToString(std::string(key.bytes)));
    ASSERT_TRUE(term.wait_for([&] { return !term.keyboard_flags().empty(); })) << term.dump();
    ASSERT_TRUE(term.type(key.bytes));
    EXPECT_TRUE(term.wait_for_text("key " + std::to_string(key.code))) << term.dump();
  }
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  EXPECT_EQ(term.keyboard_flags(), kEmpty);
}

// Ctrl+C under the protocol is the break key, a signal of its own: the run
// ends by SIGINT with the stack popped; SIGTERM pops it too. Ctrl+Z gives
// the terminal back and stops, and, where nothing does job control (a
// session leader here), goes on with the flags pushed again.
TEST_F(KeyboardProtocol, SignalKeysAndSignalsPopTheFlags) {
  const std::string file = write_lines("sig.ini", {".PAUSE (*waiting*)", "went on", ".PAUSE"});
  for (const auto& [what, signal] : {std::pair{"\x1b[99;5u"s, SIGINT}, std::pair{""s, SIGTERM}}) {
    SCOPED_TRACE(signal);
    PtyTerminal term(kitty(file));
    ASSERT_TRUE(term.wait_for_text("waiting")) << term.dump();
    ASSERT_TRUE(term.wait_for([&] { return term.keyboard_flags() == kPushed; })) << term.dump();
    if (what.empty()) {
      term.send_signal(signal);
    } else {
      ASSERT_TRUE(term.type(what));
    }
    const auto end = term.wait_exit();
    ASSERT_TRUE(end) << term.dump();
    EXPECT_EQ(*end, (ExitStatus{-1, signal}));
    EXPECT_EQ(term.keyboard_flags(), kEmpty);
    EXPECT_EQ(mode_difference(term.initial_modes(), *term.modes_at_exit()), "");
  }

  PtyTerminal term(kitty(file));
  ASSERT_TRUE(term.wait_for_text("waiting")) << term.dump();
  ASSERT_TRUE(term.wait_for([&] { return term.keyboard_flags() == kPushed; })) << term.dump();
  const size_t mark = term.mark();
  ASSERT_TRUE(term.type("\x1b[122;5u"));
  ASSERT_TRUE(term.wait_for([&] {
    const std::string since = term.output_since(mark);
    const size_t pop = since.find("\x1b[<u");
    return pop != std::string::npos && since.find("\x1b[>1u", pop) != std::string::npos;
  })) << "popped at the stop, pushed again\n"
      << term.dump();
  EXPECT_EQ(term.keyboard_flags(), kPushed);
  EXPECT_FALSE(term.screen().find_text("went on")) << "the suspend key is no key";
  ASSERT_TRUE(term.type("x"));
  ASSERT_TRUE(term.wait_for_text("went on")) << term.dump();
  ASSERT_TRUE(term.type("\x1b[27u"));
  ASSERT_TRUE(term.wait_exit()) << term.dump();
  EXPECT_EQ(term.keyboard_flags(), kEmpty);
}

}  // namespace
}  // namespace e2e

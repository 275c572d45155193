#include "console/keys/key_decoder.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace console {
namespace {

using namespace std::string_literals;
using Keys = std::vector<KeyCode>;

constexpr int64_t kLater = 1000;  // long after any held Esc has settled

// Every key the decoder gives for bytes fed at once, held bytes settled.
Keys decode(const std::string& bytes, uint8_t erase = 127) {
  KeyDecoder decoder;
  decoder.set_erase_byte(erase);
  decoder.feed(bytes, 0);
  Keys keys;
  for (KeyCode k; (k = decoder.next(kLater)) != 0;) keys.push_back(k);
  return keys;
}

struct Case {
  const char* bytes;  // what the terminal sends
  Keys keys;          // what the program reads
};

void expect_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << testing::PrintToString(c.bytes);
}

TEST(KeyDecoder, XtermAndVte) {
  expect_cases({
      {"\033OP", {-0x3B}},     {"\033OQ", {-0x3C}},     {"\033OR", {-0x3D}},
      {"\033OS", {-0x3E}},     {"\033[15~", {-0x3F}},   {"\033[17~", {-0x40}},
      {"\033[18~", {-0x41}},   {"\033[19~", {-0x42}},   {"\033[20~", {-0x43}},
      {"\033[21~", {-0x44}},   {"\033[23~", {-0x85}},   {"\033[24~", {-0x86}},
      {"\033[1;2P", {-0x54}},  {"\033[1;2S", {-0x57}},  {"\033[15;2~", {-0x58}},
      {"\033[21;2~", {-0x5D}}, {"\033[23;2~", {-0x87}}, {"\033[24;2~", {-0x88}},
      {"\033[1;5P", {-0x5E}},  {"\033[15;5~", {-0x62}}, {"\033[24;5~", {-0x8A}},
      {"\033[1;3Q", {-0x69}},  {"\033[21;3~", {-0x71}}, {"\033[23;3~", {-0x8B}},
      {"\033[A", {-0x48}},     {"\033[B", {-0x50}},     {"\033[C", {-0x4D}},
      {"\033[D", {-0x4B}},     {"\033OA", {-0x48}},     {"\033OB", {-0x50}},
      {"\033OC", {-0x4D}},     {"\033OD", {-0x4B}},     {"\033[H", {-0x47}},
      {"\033OH", {-0x47}},     {"\033[F", {-0x4F}},     {"\033OF", {-0x4F}},
      {"\033[5~", {-0x49}},    {"\033[6~", {-0x51}},    {"\033[2~", {-0x52}},
      {"\033[3~", {-0x53}},    {"\033[E", {-0x4C}},     {"\033OE", {-0x4C}},
      {"\033[1;5A", {-0x8D}},  {"\033[1;5B", {-0x91}},  {"\033[1;5C", {-0x74}},
      {"\033[1;5D", {-0x73}},  {"\033[1;3A", {-0x98}},  {"\033[1;3B", {-0xA0}},
      {"\033[1;3C", {-0x9D}},  {"\033[1;3D", {-0x9B}},  {"\033[1;5H", {-0x77}},
      {"\033[1;5F", {-0x75}},  {"\033[5;5~", {-0x84}},  {"\033[6;5~", {-0x76}},
      {"\033[1;3H", {-0x97}},  {"\033[1;3F", {-0x9F}},  {"\033[5;3~", {-0x99}},
      {"\033[6;3~", {-0xA1}},  {"\033[2;5~", {-0x92}},  {"\033[3;5~", {-0x93}},
      {"\033[2;3~", {-0xA2}},  {"\033[3;3~", {-0xA3}},  {"\033[1;5E", {-0x8F}},
      {"\033[Z", {-0x0F}},     {"\033OM", {13}},
  });
}

TEST(KeyDecoder, ModifierCombinations) {
  expect_cases({
      {"\033[1;2A", {-0x48}},   // Shift with a cursor key: the plain code
      {"\033[1;2H", {-0x47}},   // Shift+Home
      {"\033[3;2~", {-0x53}},   // Shift+Del
      {"\033[1;6P", {-0x5E}},   // Ctrl+Shift+F1: Ctrl counts before Shift
      {"\033[1;7A", {-0x98}},   // Ctrl+Alt+Up: Alt counts before Ctrl
      {"\033[15;4~", {-0x6C}},  // Alt+Shift+F5
      {"\033[1;3E", {}},        // Alt+keypad 5 has no PC code
      {"\033[1;1A", {-0x48}},   // an explicit "no modifier"
  });
}

// The kitty keyboard protocol's disambiguating forms give the same PC codes
// as the legacy forms of the same keys; the lock bits and Super are ignored.
TEST(KeyDecoder, KeyboardProtocolForms) {
  expect_cases({
      {"\033[27u", {27}},       {"\033[27;3u", {-0x01}},     // Esc, Alt+Esc
      {"\033[13;5u", {10}},     {"\033[13;3u", {-0x1C}},     // Ctrl+Enter, Alt+Enter
      {"\033[13;2u", {13}},     {"\033[9;2u", {-0x0F}},      // Shift+Enter, Shift+Tab
      {"\033[9;5u", {-0x94}},   {"\033[127;5u", {127}},      // Ctrl+Tab, Ctrl+Backspace
      {"\033[127;3u", {-0x0E}}, {"\033[127;2u", {8}},        // Alt+, Shift+Backspace
      {"\033[97;5u", {1}},      {"\033[122;5u", {26}},       // Ctrl+A, Ctrl+Z
      {"\033[99;5u", {3}},      {"\033[92;5u", {28}},        // Ctrl+C, Ctrl+\ (no signals set)
      {"\033[91;5u", {27}},     {"\033[93;5u", {29}},        // Ctrl+[ ]
      {"\033[54;5u", {30}},     {"\033[45;5u", {31}},        // Ctrl+6 -
      {"\033[50;5u", {-0x03}},  {"\033[32;5u", {-0x03}},     // Ctrl+2, Ctrl+Space
      {"\033[97;6u", {1}},      {"\033[97;7u", {-0x1E}},     // Ctrl+Shift+A, Ctrl+Alt+A
      {"\033[120;3u", {-0x2D}}, {"\033[120;4u", {-0x2D}},    // Alt+X, Alt+Shift+X
      {"\033[49;3u", {-0x78}},  {"\033[48;3u", {-0x81}},     // Alt+1, Alt+0
      {"\033[45;3u", {-0x82}},  {"\033[61;3u", {-0x83}},     // Alt+- =
      {"\033[97;69u", {1}},     {"\033[97;133u", {1}},       // caps lock, num lock
      {"\033[97;13u", {1}},     {"\033[97u", {'a'}},         // Super+Ctrl+A, plain
      {"\033[57399u", {'0'}},   {"\033[57413u", {'+'}},      // keypad 0, keypad +
      {"\033[57414u", {13}},    {"\033[57414;5u", {10}},     // keypad Enter
      {"\033[57417u", {-0x4B}}, {"\033[57419;5u", {-0x8D}},  // keypad Left, Ctrl+Up
      {"\033[57427u", {-0x4C}}, {"\033[57426;3u", {-0xA3}},  // keypad 5, Alt+Del
      {"\033[13~", {-0x3D}},    {"\033[1;5A", {-0x8D}},      // kept legacy forms: F3, Ctrl+Up
      {"\033[59;5u", {}},       {"\033[233;5u", {}},         // no PC code: nothing
      {"\033[?1u", {}},         {"\033[;5u", {}},            // an answer, a broken form
      {"\033[97;999u", {}},     {"\033[57428u", {}},
      {"\033O", {-0x18}},  // a lone SS3 start is still Alt+O once settled
  });
}

// Under the protocol the keys that type the terminal's signal characters
// come as sequences: they are the signals, not keys; the legacy bytes and
// other keys are keys as before.
TEST(KeyDecoder, ProtocolKeysThatTypeSignalCharactersAreSignals) {
  KeyDecoder d;
  d.set_signal_bytes(3, 0, 26);
  d.feed("\033[99;5ux\033[92;5u", 0);
  EXPECT_EQ(d.take_signal(), KeyDecoder::Signal::kInterrupt);
  EXPECT_EQ(d.take_signal(), KeyDecoder::Signal::kNone);
  EXPECT_EQ(d.next(0), 'x');
  EXPECT_EQ(d.next(0), 28) << "no quit character: Ctrl+\\ is its code";
  d.feed("\033[122;5u", 0);
  EXPECT_EQ(d.take_signal(), KeyDecoder::Signal::kSuspend);
  EXPECT_EQ(d.next(0), 0);
  d.set_signal_bytes(3, 28, 26);
  d.feed("\033[92;5u\x03", 0);
  EXPECT_EQ(d.take_signal(), KeyDecoder::Signal::kQuit);
  EXPECT_EQ(d.next(0), 3) << "a byte is what the line discipline let through";
}

TEST(KeyDecoder, Rxvt) {
  expect_cases({
      {"\033[11~", {-0x3B}},     {"\033[12~", {-0x3C}},     {"\033[13~", {-0x3D}},
      {"\033[14~", {-0x3E}},     {"\033[25~", {-0x56}},     {"\033[26~", {-0x57}},
      {"\033[28~", {-0x58}},     {"\033[29~", {-0x59}},     {"\033[31~", {-0x5A}},
      {"\033[32~", {-0x5B}},     {"\033[33~", {-0x5C}},     {"\033[34~", {-0x5D}},
      {"\033[11^", {-0x5E}},     {"\033[21^", {-0x67}},     {"\033[23^", {-0x89}},
      {"\033[24^", {-0x8A}},     {"\033[23$", {-0x87}},     {"\033[24$", {-0x88}},
      {"\033\033[11~", {-0x68}}, {"\033\033[21~", {-0x71}}, {"\033\033[24~", {-0x8C}},
      {"\033[7~", {-0x47}},      {"\033[8~", {-0x4F}},      {"\033[7^", {-0x77}},
      {"\033[8^", {-0x75}},      {"\033[5^", {-0x84}},      {"\033[6^", {-0x76}},
      {"\033[7$", {-0x47}},      {"\033[3$", {-0x53}},      {"\033[2^", {-0x92}},
      {"\033Oa", {-0x8D}},       {"\033Ob", {-0x91}},       {"\033Oc", {-0x74}},
      {"\033Od", {-0x73}},       {"\033[a", {-0x48}},       {"\033[d", {-0x4B}},
      {"\033\033[A", {-0x98}},   {"\033\033[B", {-0xA0}},   {"\033\033[C", {-0x9D}},
      {"\033\033[D", {-0x9B}},   {"\033\033[7~", {-0x97}},  {"\033\033[3~", {-0xA3}},
      {"\033Ou", {-0x4C}},
  });
}

// rxvt's Shift+F1 and Shift+F2 send xterm's F11 and F12; they read as F11 and F12.
TEST(KeyDecoder, RxvtShiftF1F2ReadAsF11F12) {
  EXPECT_EQ(decode("\033[23~"), Keys{-0x85});
  EXPECT_EQ(decode("\033[24~"), Keys{-0x86});
}

TEST(KeyDecoder, LinuxConsoleAndTmux) {
  expect_cases({
      {"\033[[A", {-0x3B}},
      {"\033[[B", {-0x3C}},
      {"\033[[C", {-0x3D}},
      {"\033[[D", {-0x3E}},
      {"\033[[E", {-0x3F}},
      {"\033[1~", {-0x47}},
      {"\033[4~", {-0x4F}},
      {"\033[G", {-0x4C}},
      {"\033[1;5~", {-0x77}},  // tmux's Ctrl+Home in its VT220 form
      {"\033[4;3~", {-0x9F}},
  });
}

TEST(KeyDecoder, AltWithAKey) {
  expect_cases({
      {"\033a", {-0x1E}},           {"\033A", {-0x1E}}, {"\033q", {-0x10}},    {"\033m", {-0x32}},
      {"\033Z", {-0x2C}},           {"\0331", {-0x78}}, {"\0339", {-0x80}},    {"\0330", {-0x81}},
      {"\033-", {-0x82}},           {"\033=", {-0x83}}, {"\033\177", {-0x0E}}, {"\033\r", {-0x1C}},
      {"\033\033", {-0x01}},        {"\033O", {-0x18}},  // Alt+Shift+O, once nothing follows
      {"\033!", {27, '!'}},                              // no Alt code: Esc, then the key
      {"\033\t", {27, 9}},                               // Alt+Tab likewise
      {"\033[", {27, '['}},                              // Alt+[ likewise, once nothing follows
      {"\033\303\251", {27, 0x82}},                      // Esc, then é
      {"\033\033x", {-0x01, 'x'}},                       // Alt+Esc, then x
      {"\303\241", {0xA0}},  // xterm's 8-bit Alt+a reads as the character: á
  });
}

TEST(KeyDecoder, ControlBytes) {
  expect_cases({
      {"\032", {26}},
      {"\023", {19}},
      {"\021", {17}},
      {"\034", {28}},
      {"\t", {9}},
      {"\r", {13}},
      {"\n", {10}},
      {"\001", {1}},
      {"\035", {29}},
      {"A~ ", {'A', '~', ' '}},
  });
  EXPECT_EQ(decode("\0"s), Keys{-3});  // Ctrl+@ reads as the PC's 0 and 3
  EXPECT_EQ(decode("a\0b"s), (Keys{'a', -3, 'b'}));
}

TEST(KeyDecoder, BackspaceFollowsTheEraseByte) {
  EXPECT_EQ(decode("\177\010", 127), (Keys{8, 127}));
  EXPECT_EQ(decode("\010\177", 8), (Keys{8, 127}));
  EXPECT_EQ(decode("\033\010", 8), Keys{-0x0E});
  EXPECT_EQ(decode("\033\010", 127), (Keys{27, 127}));  // Alt+Ctrl+Backspace: no PC code
  EXPECT_EQ(decode("\177", 0), Keys{8});                // an erase byte of 0 is no erase byte
}

TEST(KeyDecoder, Utf8) {
  expect_cases({
      {"é", {0x82}},                 // U+00E9
      {"β", {0xE1}},                 // U+03B2, another table's code E1
      {"Ω", {0xEA}},                 // U+2126 ohm sign for omega
      {"░│╬", {0xB0, 0xB3, 0xCE}},   // three-byte forms
      {"a€b", {'a', 'b'}},           // no code page 437 code: dropped
      {"\360\237\230\200x", {'x'}},  // a four-byte character with no code
      {"\200a", {'a'}},              // a lone continuation byte
      {"\303a", {'a'}},              // a lead byte cut short by an ASCII byte
      {"\303\033[A", {-0x48}},       // or by a sequence
      {"\300\200a", {'a'}},          // an overlong 0
      {"\340\200\200a", {'a'}},      // an overlong three-byte form
      {"\355\240\200a", {'a'}},      // a surrogate
      {"\364\220\200\200a", {'a'}},  // past U+10FFFF
      {"\377\376a", {'a'}},          // bytes that start no character
      {"a\342\226", {'a'}},          // cut short at the end
  });
}

// Typed characters give their bytes in the code page the decoder is told.
TEST(KeyDecoder, Utf8InOtherCodePages) {
  const struct {
    int page;
    std::string typed;
    Keys keys;
  } cases[] = {
      {866, "Дж", {0x84, 0xA6}},
      {866, "é", {}},  // not in code page 866
      {850, "øé", {0x9B, 0x82}},
      {858, "€", {0xD5}},
  };
  for (const auto& c : cases) {
    KeyDecoder d;
    d.set_code_page(*code_pages::numbered(c.page));
    d.feed(c.typed, 0);
    Keys got;
    for (KeyCode k; (k = d.next(0)) != 0;) got.push_back(k);
    EXPECT_EQ(got, c.keys) << c.page << " " << c.typed;
  }
}

// A terminal in a single-byte locale (here ISO-8859-1) sends a character
// outside ASCII as one byte: read through the locale's table, not as UTF-8.
TEST(KeyDecoder, SingleByteLocaleText) {
  std::array<char32_t, 128> latin1{};
  for (int byte = 0xA0; byte <= 0xFF; ++byte) latin1[static_cast<size_t>(byte - 0x80)] = byte;
  const struct {
    int page;
    std::string typed;
    Keys keys;
  } cases[] = {
      {437, "\xe9\xfc\xa3", {0x82, 0x81, 0x9C}},  // é ü £
      {437,
       "\x80\x9f"
       "a",
       {'a'}},                // bytes that are no character
      {437, "\xc3\xa9", {}},  // UTF-8's é is Ã and ©, neither in page 437
      {437, "\xe9\033[A\xf1", {0x82, -0x48, 0xA4}},
      {850, "\xf8\xc0", {0x9B, 0xB7}},  // ø À
  };
  for (const auto& c : cases) {
    KeyDecoder d;
    d.set_code_page(*code_pages::numbered(c.page));
    d.set_single_byte_text(latin1);
    d.feed(c.typed, 0);
    Keys got;
    for (KeyCode k; (k = d.next(kLater)) != 0;) got.push_back(k);
    EXPECT_EQ(got, c.keys) << c.page << " " << testing::PrintToString(c.typed);
  }
}

TEST(KeyDecoder, UnknownSequencesAreDroppedWhole) {
  expect_cases({
      {"\033[99~x", {'x'}},
      {"\033[1;2;3Ax", {'x'}},
      {"\033[?1;2cx", {'x'}},
      {"\033[1;9Ax", {'x'}},
      {"\033[2Ax", {'x'}},
      {"\033Oxx", {'x'}},
      {"\033[200~x", {'x'}},
      {"\033[~x", {'x'}},
      {"\033[ Ax", {'x'}},
      {"\033[[1x", {'1', 'x'}},  // CSI [ takes one final byte; 1 is none
      {"\033[1\001", {1}},       // a control byte breaks the sequence and is a key itself
      {"\033[1;5\033[B", {-0x50}},
      {"\033[1;5", {}},  // cut short at the end
      {"\033\033[99~x", {'x'}},
  });
}

// A sequence longer than any key's is garbage: nothing of it is held, and
// each byte is looked at a fixed number of times, however the flood is cut
// into reads. The keys after it decode: after its final byte at once, after
// a pause in the flood (it has stopped) even digits.
TEST(KeyDecoder, AnOverlongSequenceIsDroppedAsItComes) {
  struct Flood {
    const char* name;
    size_t bytes;       // parameter bytes after ESC [
    size_t read;        // bytes a read brings
    uint64_t per_byte;  // the most bytes looked at for each byte fed
  } floods[] = {
      {"in one read", 4 << 20, 4 << 20, 3},
      {"in reads of 4 KiB", 4 << 20, 4096, 3},
      {"byte by byte", 64 << 10, 1, KeyDecoder::kMaxSequenceBytes + 4},
  };
  for (const Flood& f : floods) {
    SCOPED_TRACE(f.name);
    KeyDecoder d;
    const std::string flood = "\033[" + std::string(f.bytes, '1');
    for (size_t at = 0; at < flood.size(); at += f.read) d.feed(flood.substr(at, f.read), 0);
    EXPECT_EQ(d.ms_until_settled(0), -1) << "bytes held";
    EXPECT_LE(d.bytes_examined(), f.per_byte * flood.size());
    d.feed("2;3Ax", 0);  // the rest of the garbage, its final byte, a key
    EXPECT_EQ(d.next(kLater), 'x');
    d.feed("\033[" + std::string(1000, '7'), 2000);
    d.feed("12", 2000 + KeyDecoder::kEscWaitMs);
    EXPECT_EQ(d.next(kLater + 2000), '1');
    EXPECT_EQ(d.next(kLater + 2000), '2');
  }
  // A pause shorter than the wait that ESCDELAY set is no end of the flood.
  KeyDecoder slow;
  slow.set_esc_wait(200);
  slow.feed("\033[" + std::string(1000, '7'), 0);
  slow.feed("12", 100);
  EXPECT_EQ(slow.next(kLater), 0) << "the flood's bytes taken for keys";
  slow.feed("34", 400);
  EXPECT_EQ(slow.next(kLater + 400), '3');
  // The longest that is still a sequence is read as one.
  const std::string longest = "\033[" + std::string(KeyDecoder::kMaxSequenceBytes - 3, '1') + "Ax";
  EXPECT_EQ(decode(longest), Keys{'x'});
}

TEST(KeyDecoder, LoneEscSettlesAfterTheWait) {
  KeyDecoder d;
  EXPECT_EQ(d.ms_until_settled(0), -1);
  d.feed("\033", 100);
  EXPECT_EQ(d.next(100), 0);
  EXPECT_EQ(d.ms_until_settled(100), KeyDecoder::kEscWaitMs);
  EXPECT_EQ(d.next(100 + KeyDecoder::kEscWaitMs - 1), 0);
  EXPECT_EQ(d.ms_until_settled(100 + KeyDecoder::kEscWaitMs - 1), 1);
  EXPECT_EQ(d.ms_until_settled(100 + KeyDecoder::kEscWaitMs), 0);
  EXPECT_EQ(d.next(100 + KeyDecoder::kEscWaitMs), 27);
  EXPECT_EQ(d.next(100 + KeyDecoder::kEscWaitMs), 0);
  EXPECT_EQ(d.ms_until_settled(100 + KeyDecoder::kEscWaitMs), -1);
}

TEST(KeyDecoder, EscAndWhatFollowsIt) {
  KeyDecoder d;
  d.feed("\033", 0);
  d.feed("x", 10);  // within the wait: Alt+X
  EXPECT_EQ(d.next(10), -0x2D);

  d.feed("\033", 100);
  EXPECT_EQ(d.next(100 + KeyDecoder::kEscWaitMs), 27);  // asked after the wait, nothing came
  d.feed("x", 100 + KeyDecoder::kEscWaitMs);
  EXPECT_EQ(d.next(200), 'x');

  // Fed after the wait, but before any key was asked for: the bytes were
  // waiting when the program looked (it may not have run meanwhile).
  d.feed("\033", 300);
  d.feed("[A", 300 + 10 * KeyDecoder::kEscWaitMs);
  EXPECT_EQ(d.next(300 + 10 * KeyDecoder::kEscWaitMs), -0x48);

  // The wait runs from the read that brought the Esc, not from the last
  // byte after it.
  constexpr int kGap = KeyDecoder::kEscWaitMs - 1;
  d.feed("\033", 1000);
  d.feed("[", 1000 + kGap);
  EXPECT_EQ(d.next(1000 + kGap), 0);
  EXPECT_EQ(d.ms_until_settled(1000 + kGap), 1);
  EXPECT_EQ(d.next(1000 + KeyDecoder::kEscWaitMs), 27);  // settled: no Up can follow
  EXPECT_EQ(d.next(1000 + KeyDecoder::kEscWaitMs), '[');
  d.feed("A", 1000 + KeyDecoder::kEscWaitMs);
  EXPECT_EQ(d.next(1000 + KeyDecoder::kEscWaitMs), 'A');

  // A stop: the wait starts afresh when the program runs again.
  d.feed("\033", 2000);
  d.restart_wait(2000 + 500);
  EXPECT_EQ(d.next(2000 + 500 + kGap), 0);
  d.feed("[A", 2000 + 500 + kGap);
  EXPECT_EQ(d.next(2000 + 500 + kGap), -0x48);

  d.feed("z\033[1;", 3000);  // a sequence that never ends
  EXPECT_EQ(d.next(3000), 'z');
  EXPECT_EQ(d.next(3000), 0);
  EXPECT_EQ(d.next(3000 + KeyDecoder::kEscWaitMs), 0);
  EXPECT_EQ(d.ms_until_settled(3000 + KeyDecoder::kEscWaitMs), -1);
}

TEST(KeyDecoder, EscWaitSetByEscdelay) {
  const struct {
    const char* escdelay;
    int ms;
  } cases[] = {
      {nullptr, KeyDecoder::kEscWaitMs},
      {"", KeyDecoder::kEscWaitMs},
      {"300", 300},
      {"0", 0},
      {"0100", 100},
      {"99999999999999999999", KeyDecoder::kEscWaitMaxMs},
      {"-5", KeyDecoder::kEscWaitMs},
      {"+5", KeyDecoder::kEscWaitMs},
      {"1.5", KeyDecoder::kEscWaitMs},
      {"25ms", KeyDecoder::kEscWaitMs},
      {" 25", KeyDecoder::kEscWaitMs},
  };
  for (const auto& c : cases)
    EXPECT_EQ(esc_wait_from(c.escdelay), c.ms) << (c.escdelay ? c.escdelay : "(unset)");
  // Over SSH the default is longer; ESCDELAY still wins.
  EXPECT_EQ(esc_wait_from(nullptr, true), KeyDecoder::kEscWaitOverSshMs);
  EXPECT_EQ(esc_wait_from("word", true), KeyDecoder::kEscWaitOverSshMs);
  EXPECT_EQ(esc_wait_from("10", true), 10);
  EXPECT_EQ(esc_wait_from("0", true), 0);
}

// A longer wait joins a sequence whose bytes a slow link spread out; the
// Esc alone still settles, only later.
TEST(KeyDecoder, LongerWaitJoinsASplitSequence) {
  KeyDecoder d;
  d.set_esc_wait(300);
  d.feed("\033", 0);
  EXPECT_EQ(d.next(200), 0);
  EXPECT_EQ(d.ms_until_settled(200), 100);
  d.feed("[A", 250);
  EXPECT_EQ(d.next(250), -0x48);

  d.feed("\033", 1000);
  EXPECT_EQ(d.next(1299), 0);
  EXPECT_EQ(d.next(1300), 27);

  d.set_esc_wait(0);  // no wait: the Esc is a key as soon as it is asked for
  d.feed("\033", 2000);
  EXPECT_EQ(d.ms_until_settled(2000), 0);
  EXPECT_EQ(d.next(2000), 27);
}

// A stream of every kind of item, and the keys it stands for.
const std::string kMixed =
    "a\033[A\033OP\033[15;5~é\033x\033\033[B\033[[A\033[99~β\177\0\033[11^\033[7$\033Oa€b"
    "\033\033z\033[1;2R\033!\303\033OM\342\225\254\033[Z\033"s;
const Keys kMixedKeys = {'a',  -0x48, -0x3B, -0x62, 0x82,  -0x2D, -0xA0, -0x3B,
                         0xE1, 8,     -3,    -0x5E, -0x47, -0x8D, 'b',   -0x01,
                         'z',  -0x56, 27,    '!',   13,    0xCE,  -0x0F, 27};

TEST(KeyDecoder, MixedInput) {
  EXPECT_EQ(decode(kMixed), kMixedKeys);
}

Keys decode_in_parts(const std::vector<std::string_view>& parts) {
  KeyDecoder d;
  Keys keys;
  for (std::string_view part : parts) {
    d.feed(part, 0);
    for (KeyCode k; (k = d.next(0)) != 0;) keys.push_back(k);
  }
  for (KeyCode k; (k = d.next(kLater)) != 0;) keys.push_back(k);
  return keys;
}

TEST(KeyDecoder, AnySplitDecodesAsTheWhole) {
  const std::string_view all = kMixed;
  for (size_t i = 0; i <= all.size(); ++i)
    for (size_t j = i; j <= all.size(); ++j)
      ASSERT_EQ(decode_in_parts({all.substr(0, i), all.substr(i, j - i), all.substr(j)}),
                kMixedKeys)
          << "split at " << i << " and " << j;
}

TEST(KeyDecoder, ByteByByteDecodesAsTheWhole) {
  std::vector<std::string_view> bytes;
  for (size_t i = 0; i < kMixed.size(); ++i) bytes.push_back(std::string_view(kMixed).substr(i, 1));
  EXPECT_EQ(decode_in_parts(bytes), kMixedKeys);
}

}  // namespace
}  // namespace console

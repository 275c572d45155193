#include "console/programs/typeahead.h"

#include <gtest/gtest.h>

#include <string>

namespace console {
namespace {

using namespace std::string_literals;

struct FileCase {
  std::string keystrokes;  // as queued
  std::string file;        // as the shell integration reads it
};

TEST(TypeaheadFile, OneLinePerCommandLineWithoutExtendedKeys) {
  const FileCase cases[] = {
      {"DIR\r", "DIR\n"},
      {"cd /tmp\rls -l\r", "cd /tmp\nls -l\n"},
      {"echo a\rpartial", "echo a\npartial"},  // no Enter: a last line without a line end
      {"\0;DIR\r"s, "DIR\n"},                  // F1 left out
      {"ab\0Hc\r"s, "abc\n"},                  // Up in the middle left out
      {"x\0"s, "x"},                           // a 0 at the end: half an extended key
      {"\r\r", "\n\n"},
      {"", ""},
  };
  for (const FileCase& c : cases)
    EXPECT_EQ(typeahead_file_text(c.keystrokes), c.file) << testing::PrintToString(c.keystrokes);
}

struct InputCase {
  std::string keystrokes;  // as queued
  bool icrnl;              // the terminal translates CR to LF
  std::string bytes;       // pushed into its input
};

TEST(TerminalInput, KeystrokesAsTypedExtendedOnesAsTheirSequences) {
  const InputCase cases[] = {
      {"DIR\r", false, "DIR\r"},
      {"DIR\r", true, "DIR\n"},  // as the line discipline would have made it
      {"\0H\r"s, false, "\x1b[A\r"},
      {"\0;x"s, false, "\x1bOPx"},     // F1
      {"\0\x2d"s, false, "\x1bx"},     // Alt+X
      {"\0\x01"s, false, "\x1b\x1b"},  // Alt+Esc
      {"\0\x03"s, false, "\0"s},       // Ctrl+2, which a terminal sends as NUL
      {"\0\xff"s, false, ""},          // no key sends it: left out
      {"a\0"s, false, "a"},            // half an extended key
  };
  for (const InputCase& c : cases)
    EXPECT_EQ(terminal_input(c.keystrokes, 127, c.icrnl), c.bytes)
        << testing::PrintToString(c.keystrokes);
}

}  // namespace
}  // namespace console

// Startup: the command-file name, the search for the file, the usage text
// and loading the file into the line table.
#include "interpreter/startup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "code_pages/code_page.h"
#include "console/test_console.h"
#include "interpreter/command_file.h"
#include "interpreter/loading/command_file_cutting.h"
#include "interpreter/loading/command_file_loading.h"
#include "interpreter/loading/command_file_name.h"
#include "interpreter/loading/command_file_search.h"
#include "interpreter/loading/command_file_text.h"
#include "tests/unit/interpreter/command_file.h"
#include "tests/unit/interpreter/output_cases.h"
#include "tests/unit/interpreter/screen_checks.h"

namespace quoral_test {
namespace {

using namespace std::string_literals;

const std::string kUsage =
    "QUORAL 1.0 - menu and script interpreter\r\n"
    "\r\n"
    "Syntax:  QUORAL filename\r\n"
    "where filename is name of command file.\r\n"
    "\r\n"
    "Default filename is QUORAL.INI.\r\n";

struct LoadCase {
  std::string name;    // what the case shows
  std::string file;    // the command file's bytes, text lines only
  std::string output;  // the lines as the run writes them
};

TEST(Loading, ReadsLinesAsThePcLoaderDoes) {
  const std::string a127(127, 'a'), a128(128, 'a'), a72(72, 'a');
  std::string lf_only, lf_only_out = "\r\n";
  for (int i = 0; i < 70; ++i) lf_only += "ab\n", lf_only_out += "ab\r\n";  // 210 bytes
  const LoadCase cases[] = {
      {"empty file", "", "\r\n"},
      {"last line without CR LF", "a\r\nb", "\r\na\r\nb\r\n"},
      {"a long line in pieces", a128 + a72 + "\r\nz\r\n",
       "\r\n" + a128 + "\r\n" + a72 + "\r\nz\r\n"},
      {"127 and CR LF", a127 + "\r\nz\r\n", "\r\n" + a127 + "\r\nz\r\n"},
      {"128 and CR LF: an extra empty line", a128 + "\r\nz\r\n", "\r\n" + a128 + "\r\n\r\nz\r\n"},
      {"^Z after the last CR LF", "a\r\n\x1a", "\r\na\r\n\r\n"},
      {"^Z before a CR stays in the line",
       "a\x1a"
       "b\r\nc\r\n",
       "\r\na\x1a"
       "b\r\nc\r\n"},
      {"^Z without a CR cuts and skips a byte",
       "ab\x1a"
       "cd",
       "\r\nab\r\nd\r\n"},
      {"CR-only lines lose their first character", "one\rtwo\rthree\r",
       "\r\none\r\nwo\r\nhree\r\n"},
      {"the byte after a CR is skipped whatever it is", "a\rXb\r\n", "\r\na\r\nb\r\n"},
      {"a final CR alone", "a\r", "\r\na\r\n"},
      // A file whose first line end is LF alone is cut at LF, by the same
      // rules otherwise.
      {"LF lines, as written on Linux", lf_only, lf_only_out},
      {"LF lines: pieces of 128, and 128 and LF an extra empty line",
       a128 + a72 + "\n" + a128 + "\nz",
       "\r\n" + a128 + "\r\n" + a72 + "\r\n" + a128 + "\r\n\r\nz\r\n"},
      {"LF lines: nothing skipped after an LF, a byte after a ^Z",
       "a\n\nb\x1a"
       "cd",
       "\r\na\r\n\r\nb\r\nd\r\n"},
      {"LF lines: a ^Z before an LF stays in the line",
       "b\x1a"
       "c\n",
       "\r\nb\x1a"
       "c\r\n"},
      {"a CR LF line among LF lines changes nothing", lf_only + "c\r\n" + lf_only,
       lf_only_out + "c\r\n" + lf_only_out.substr(2)},
      {"the first line end CR LF: LF lines after it in pieces of 128, as on the PC",
       "x\r\n" + lf_only,
       "\r\nx\r\n" + lf_only.substr(0, 128) + "\r\n" + lf_only.substr(128) + "\r\n"},
  };
  expect_outputs(
      cases, [](console::TestConsole& t, const LoadCase&) { t.backend().output_to_screen = false; },
      [](console::TestConsole&, const console::ProgramEnd& end, const LoadCase&) {
        EXPECT_EQ(end.code, 0);
      });
}

TEST(Loading, HoldsEveryLineOfALongFile) {
  std::string bytes, expected = "\r\n";
  for (int i = 1; i <= 1500; ++i) {
    bytes += "line " + std::to_string(i) + "\r\n";
    expected += "line " + std::to_string(i) + "\r\n";
  }
  bytes += ".GOBACK:LAST\r\n.LABEL:last\r\nend\r\n";
  CommandFile file(bytes);
  console::TestConsole t;
  t.backend().output_to_screen = false;
  run_quoral(t, file);
  EXPECT_EQ(t.output(), expected + "end\r\n");
}

// The file is read in large pieces; lines cut across their borders (and a
// 128-byte line among them) load as any other.
TEST(Loading, LinesAcrossTheReadsOfALargeFile) {
  std::string bytes, expected = "\r\n";
  for (int i = 1; i <= 12000; ++i) {
    const std::string line = i % 1000 == 0 ? std::string(128, 'x') : "line " + std::to_string(i);
    bytes += line + "\r\n";
    expected += line + "\r\n" + (line.size() == 128 ? "\r\n" : "");
  }
  CommandFile file(bytes);
  console::TestConsole t;
  t.backend().output_to_screen = false;
  run_quoral(t, file);
  ASSERT_GT(bytes.size(), 128u * 1024);
  EXPECT_TRUE(t.output() == expected) << "output differs from the lines";
}

struct Loaded {
  std::vector<std::string> entries;  // the line table from entry 1 on
  quoral::EntryOrigins origins;      // where they came from
};

// The file's bytes cut as QUORAL's loader cuts them, with the origins recorded.
Loaded load_recording(const std::string& bytes) {
  quoral::CutFile cut = quoral::cut_into_entries(bytes);
  Loaded loaded;
  loaded.origins = std::move(cut.origins);
  for (int32_t i = 1; i <= cut.table.line_count(); ++i)
    loaded.entries.emplace_back(cut.table.entry(i));
  return loaded;
}

struct FileLinesCase {
  std::string name;                  // what the case shows
  std::string file;                  // the command file's bytes
  std::vector<std::string> entries;  // the line table from entry 1 on
  std::vector<int32_t> file_lines;   // the file line that each entry begins on
};

// The cut records the file line of each entry beside the table.
TEST(Loading, RecordsTheFileLineThatEachEntryBeginsOn) {
  const std::string a72(72, 'a'), a127(127, 'a'), a128(128, 'a');
  const FileLinesCase cases[] = {
      {"CR LF lines", "a\r\nb\r\n", {"a", "b"}, {1, 2}},
      {"127 and CR LF: the LF lies past the bytes read", a127 + "\r\nz\r\n", {a127, "z"}, {1, 2}},
      {"128 and CR LF: the extra empty entry is on the same line",
       a128 + "\r\nz",
       {a128, "", "z"},
       {1, 1, 2}},
      {"a long line in pieces", a128 + a72 + "\r\nz\r\n", {a128, a72, "z"}, {1, 1, 2}},
      {"an LF inside an entry counts", "w\r\nx\ny\r\nz\r\n", {"w", "x\ny", "z"}, {1, 2, 4}},
      {"LF lines", "a\n\nb", {"a", "", "b"}, {1, 2, 3}},
      {"the first line end LF: a later CR LF is a line end too",
       "a\nb\r\nc\r\n\nd",
       {"a", "b", "c", "", "d"},
       {1, 2, 3, 4, 5}},
      {"the first line end LF: a CR elsewhere stays in its line",
       "a\nb\rc\r\r\n",
       {"a", "b\rc\r"},
       {1, 2}},
      {"a lone CR before the first LF alone: read at LF", "a\rb\nc\n", {"a\rb", "c"}, {1, 2}},
      {"read at LF, a CR LF after 127 bytes: the LF lies past the bytes read",
       "a\n" + a127 + "\r\nz\n",
       {"a", a127, "z"},
       {1, 2, 3}},
      {"read at LF, a CR LF after 128 bytes: an extra empty entry, as on the PC",
       "a\n" + a128 + "\r\nz\n",
       {"a", a128, "", "z"},
       {1, 2, 2, 3}},
      {"the first line end CR LF: a later LF alone stays in its line, as on the PC",
       "a\r\nb\nc\r\nd\n",
       {"a", "b\nc", "d\n"},
       {1, 2, 4}},
      {"CR alone: the byte after each is skipped, as on the PC",
       "ab\rcd\ref",
       {"ab", "d", "f"},
       {1, 1, 1}},
      {"^Z after the last CR LF", "a\r\n\x1a", {"a", ""}, {1, 2}},
      {"^Z without a CR cuts within the line",
       "ab\x1a"
       "cd",
       {"ab", "d"},
       {1, 1}},
  };
  for (const FileLinesCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Loaded loaded = load_recording(c.file);
    EXPECT_EQ(loaded.entries, c.entries);
    std::vector<int32_t> expected{0};  // entry 0 is never loaded
    expected.insert(expected.end(), c.file_lines.begin(), c.file_lines.end());
    EXPECT_EQ(loaded.origins.file_lines, expected);
  }
}

void expect_same_entries(const quoral::LineTable& table, const quoral::LineTable& expected,
                         const std::string& file) {
  ASSERT_EQ(table.line_count(), expected.line_count()) << testing::PrintToString(file);
  for (int32_t i = 1; i <= table.line_count(); ++i)
    ASSERT_EQ(table.entry(i), expected.entry(i))
        << "entry " << i << " of " << testing::PrintToString(file).substr(0, 200);
}

// The loader's own cut, without the origins, cuts as the cut that records
// them: at 128 bytes without a CR, at a ^Z, at the end.
TEST(Loading, TheLoadersCutCutsAsTheRecordingOne) {
  const std::string a(31, 'a'), b(128, 'b'), c(200, 'c');
  std::vector<std::string> files = {"\r",
                                    "\r\r\r\r",
                                    a + "\r\n" + a + "\r\n",
                                    a + "a\r" + a + "\r\r\n",
                                    b + "\r\n" + b,
                                    std::string(127, 'x') + "\r\n" + a,
                                    c + "\x1a" + c + "\r\n",
                                    std::string(300, '\x1a'),
                                    std::string(64, '\r'),
                                    std::string(500, '\n'),
                                    a + "\x1a\r" + b};
  uint32_t seed = 17;  // a fixed sequence: the same files on every run
  const auto next = [&seed] { return (seed = seed * 1103515245 + 12345) >> 16; };
  for (int n = 0; n < 300; ++n) {
    std::string file(next() % 700, 'a');
    const char rare[] = {'\r', '\n', '\x1a'};
    for (char& byte : file)
      if (next() % (n % 3 == 0 ? 4 : 60) == 0) byte = rare[next() % 3];
    files.push_back(file);
  }
  for (const std::string& file : files) {
    quoral::ByteBuffer bytes;
    bytes.append(file);
    const quoral::CutFile fast =
        quoral::cut_into_entries(quoral::LineTable(std::move(bytes)), false);
    const quoral::CutFile recorded = quoral::cut_into_entries(file);
    expect_same_entries(fast.table, recorded.table, file);
    EXPECT_EQ(fast.used, recorded.used) << testing::PrintToString(file);
  }
}

// The file's line table as QUORAL loads it at the start: the file opened,
// then read whole.
quoral::LineTable loaded_at_the_start(const std::string& bytes) {
  CommandFile file(bytes);
  console::TestConsole t;
  quoral::State s(t.console());
  quoral::CommandFileHolder holder(s);
  quoral::open_command_file(s, file.path(), file.path());
  quoral::load_command_file(s);
  return std::move(s.line_table);
}

// The line end is chosen by the file's first, wherever the reads cut it:
// a CR LF across two reads is a CR LF.
TEST(Loading, TheFirstLineEndAcrossTheReads) {
  constexpr size_t kRead = 256 << 10;  // the loader's read size
  for (const std::string end : {"\r\n", "\n"}) {
    const std::string bytes = std::string(kRead - 1, 'a') + end + "b\r\nc\nd\r\n";
    const quoral::LineTable table = loaded_at_the_start(bytes);
    const quoral::CutFile whole = quoral::cut_into_entries(bytes);
    expect_same_entries(table, whole.table, "");
    const int32_t last = table.line_count();
    EXPECT_EQ(table.entry(last), end == "\n" ? "d" : "c\nd") << testing::PrintToString(end);
  }
}

// A large file, read in many reads, loads as its whole bytes, converted
// where they are UTF-8, cut by the loader, whatever kind of file it is.
TEST(Loading, ALargeFileLoadsAsItsWholeBytesCut) {
  const struct {
    const char* name;
    std::string line;  // repeated to fill the file
    std::string last;  // after them
  } cases[] = {
      {"CR LF", "a line of the file\r\n", ""},
      {"LF", "a line of the file\n", ""},
      {"LF, then a CR at the end", "a line of the file\n", "\r\n"},
      {"UTF-8",
       "Gr\xC3\xBC\xC3\x9F"
       "e\r\n",
       ""},
      {"ASCII, then UTF-8 at the end", "a line of the file\r\n", "\xC3\xA9\r\n"},
      {"code page bytes",
       "Gr\x81\xE1"
       "e\r\n",
       ""},
  };
  constexpr size_t kFileBytes = 9 << 20;
  const code_pages::CodePage page = code_pages::standard();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes;
    bytes.reserve(kFileBytes + c.line.size() + c.last.size());
    while (bytes.size() < kFileBytes) bytes += c.line;
    bytes += c.last;
    const quoral::LineTable table = loaded_at_the_start(bytes);
    const quoral::CutFile whole =
        quoral::cut_into_entries(quoral::command_file_text(bytes, page).bytes);
    expect_same_entries(table, whole.table, c.name);
  }
}

// The reader gives every byte of the file in order, over many reads; where
// the file holds fewer bytes than when it was opened (one cut short since),
// it ends where the file does.
TEST(Loading, TheReaderGivesTheFilesBytesInOrder) {
  const code_pages::CodePage page = code_pages::standard();
  for (const size_t size : {size_t{100000}, size_t{9 << 20} + 1000}) {
    SCOPED_TRACE(size);
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 4099);
    CommandFile file(bytes);
    EXPECT_TRUE(quoral::read_command_file(file.path()) == bytes) << "the bytes differ";
    const quoral::OpenFile open = quoral::open_command_file(file.path(), file.path());
    ASSERT_GE(open.descriptor, 0);
    ASSERT_EQ(truncate(file.path().c_str(), static_cast<off_t>(size / 2)), 0);
    const quoral::LoadedFile loaded = quoral::load_command_file(open, page);
    close(open.descriptor);
    ASSERT_FALSE(loaded.utf8);
    EXPECT_TRUE(loaded.table.bytes() == std::string_view(bytes).substr(0, size / 2))
        << "the bytes differ";
  }
}

// How each entry ended: a lone CR loses the byte after it, a full entry
// goes on in the next.
TEST(Loading, RecordsHowEachEntryEnded) {
  using quoral::EntryEnd;
  const std::string a128(128, 'a');
  const struct {
    std::string file;
    std::vector<EntryEnd> ends;  // from entry 1 on
  } cases[] = {
      {"a\r\nb", {EntryEnd::kLineEnd, EntryEnd::kLineEnd}},
      {"abc\rdef\r\n", {EntryEnd::kCrAlone, EntryEnd::kLineEnd}},
      {"abc\r", {EntryEnd::kLineEnd}},
      {a128 + "b\r\n", {EntryEnd::kNoCr, EntryEnd::kLineEnd}},
      {"ab\x1a"
       "cd",
       {EntryEnd::kLineEnd, EntryEnd::kLineEnd}},
      {"a\n" + a128 + "\n", {EntryEnd::kLineEnd, EntryEnd::kNoCr, EntryEnd::kLineEnd}},
  };
  for (const auto& c : cases) {
    const quoral::EntryOrigins origins = load_recording(c.file).origins;
    EXPECT_EQ(std::vector<EntryEnd>(origins.ends.begin() + 1, origins.ends.end()), c.ends)
        << c.file;
  }
}

// A file that grows after it was opened (a program still writing it)
// loads as it stood: the loader never reads past the size it had then.
TEST(Loading, ReadsWhatTheFileHeldWhenOpened) {
  CommandFile file("one\r\ntwo\r\n");
  console::TestConsole t;
  quoral::State s(t.console());
  quoral::CommandFileHolder holder(s);
  quoral::open_command_file(s, file.path(), file.path());
  std::ofstream(file.path(), std::ios::binary | std::ios::app) << "grown\r\n";
  quoral::load_command_file(s);
  ASSERT_EQ(s.line_table.line_count(), 2);
  EXPECT_EQ(s.line_table[2], "two");
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__has_feature)
#define QUORAL_HEAP_COUNTED 1
#elif defined(__has_feature)
#if !__has_feature(address_sanitizer)
#define QUORAL_HEAP_COUNTED 1
#endif
#endif

// The table costs the file's bytes and a word or so per line: no copy of
// the file is kept beside it, no string per line. Counted in the memory
// the process holds, both the C library's heap and the table's own
// mappings; the sanitizers hold theirs beside it.
TEST(Loading, TheTableCostsLittleMoreThanTheFile) {
#ifndef QUORAL_HEAP_COUNTED
  GTEST_SKIP() << "the heap is the sanitizer's";
#else
  struct Case {
    const char* name;
    std::string line;  // repeated to fill the file
  } cases[] = {{"short lines", "ab\r\n"},
               {"typical lines", "Show the notice and then go back to the menu\r\n"},
               {"128 bytes without a CR", std::string(128, 'x')}};
  constexpr size_t kFileBytes = 8 << 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes;
    while (bytes.size() < kFileBytes) bytes += c.line;
    CommandFile file(bytes);
    console::TestConsole t;
    quoral::State s(t.console());
    quoral::CommandFileHolder holder(s);
    quoral::open_command_file(s, file.path(), file.path());
    const auto heap = [] {
      size_t pages = 0, resident = 0;
      std::ifstream("/proc/self/statm") >> pages >> resident;
      return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
    };
    const size_t before = heap();
    quoral::load_command_file(s);
    const size_t held = heap() - before;
    EXPECT_LE(held,
              bytes.size() * 3 / 2 + 8 * static_cast<size_t>(s.line_table.line_count()) + 4096)
        << held << " bytes for " << bytes.size() << " bytes in " << s.line_table.line_count()
        << " lines";
  }
#endif
}

TEST(NameMatching, FollowsThePcDirectorySearch) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"QUORAL.INI", "quoral.ini", true},
      {"QUORAL.INI", "quoral.inix", false},
      {"*.INI", "menu.ini", true},
      {"*.INI", "menu.txt", false},
      {"*", "README", true},
      {"*", "menu.ini", false},  // no extension only
      {"*.*", "README", true},
      {"*.*", ".profile", true},
      {"*.", "README", true},
      {"*.", "menu.ini", false},
      {"M?NU.INI", "menu.ini", true},
      {"MENU?.INI", "menu.ini", true},  // "?" at the end
      {"?MENU.INI", "menu.ini", false},
      {"M*X.INI", "menu.ini", true},  // after "*" ignored
      {"*.I*", "menu.ini", true},
      {"*.gz", "a.tar.gz", true},  // the last dot splits
      {"A.TAR.*", "a.tar.gz", true},
      {"A.*", "a.tar.gz", false},
      {".PROFILE", ".profile", true},
      {"*.profile", ".profile", true},
      {"MENU.", "menu", true},
      {"MENU", "menu.", true},
      {"MENU.INI", "menu.in", false},
      {"MENU.IN", "menu.ini", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " / " + c.name);
    EXPECT_EQ(quoral::name_matches(c.pattern, c.name), c.matches);
  }
  EXPECT_TRUE(quoral::has_wildcards("dir/*.ini"));
  EXPECT_FALSE(quoral::has_wildcards("d?r/menu.ini"));  // only the last component
}

// Runs in a fresh directory of its own, which is the current directory.
class InDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(here_.dir());
    std::filesystem::remove(here_.path());  // start empty
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  // A file that says its name when it runs.
  void file(const std::string& name) {
    std::ofstream(name, std::ios::binary) << "ran " << name << "\r\n";
  }

  CommandFile here_{""};
  std::filesystem::path previous_;
};

struct SearchCase {
  std::string name;                // what the case shows
  std::vector<std::string> files;  // files in the current directory; a final "/" makes a directory
  std::string command_line;        // as QUORAL gets it
  std::string runs;                // the file that runs; empty for the usage text
};

TEST_F(InDirectory, FindsTheCommandFileOrWritesTheUsageText) {
  const SearchCase cases[] = {
      {"no operand, no file", {}, "", ""},
      {"no operand", {"QUORAL.INI"}, "", "QUORAL.INI"},
      {"blanks and tabs only", {"QUORAL.INI"}, " \t  ", "QUORAL.INI"},
      {"trailing NULs", {"QUORAL.INI"}, " \0 "s, "QUORAL.INI"},
      {"blank operand, no file", {}, "   ", ""},
      {"leading blanks and tabs skipped", {"demo.ini"}, " \t demo.ini", "demo.ini"},
      {"two words are one name", {"a b"}, "a b", "a b"},
      {"two words, first one exists", {"a"}, "a b", ""},
      {"a trailing blank stays in the name", {"T.INI"}, "T.INI ", ""},
      {"a trailing blank finds its file", {"T.INI "}, "T.INI ", "T.INI "},
      {"a directory is never the file", {"QUORAL.INI/"}, "", ""},
      {"a file beside a directory of that name", {"x.ini/", "X.INI"}, "x.ini", "X.INI"},
      {"case ignored", {"demo.ini"}, "DEMO.INI", "demo.ini"},
      {"default name in lower case", {"quoral.ini"}, "", "quoral.ini"},
      {"exact match wins", {"DEMO.INI", "Demo.ini", "demo.ini"}, "Demo.ini", "Demo.ini"},
      {"else the first in byte order",
       {"Demo.ini", "demo.ini", "DEMO.INI"},
       "demo.INI",
       "DEMO.INI"},
      {"a directory part", {"sub/", "sub/demo.ini"}, "sub/DEMO.INI", "sub/demo.ini"},
      {"a directory part is taken as it stands", {"sub/", "sub/demo.ini"}, "SUB/demo.ini", ""},
      {"no such directory", {}, "nodir/x", ""},
      {"a dot file", {".menu"}, ".MENU", ".menu"},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::path dir = std::filesystem::current_path() / c.name;
    std::filesystem::create_directory(dir);
    std::filesystem::current_path(dir);
    for (const std::string& f : c.files) {
      if (f.back() == '/') {
        std::filesystem::create_directory(f);
      } else {
        file(f);
      }
    }
    console::TestConsole t;
    console::ProgramEnd end = run_quoral(t, c.command_line);
    EXPECT_EQ(t.output(), c.runs.empty() ? kUsage : "\r\nran " + c.runs + "\r\n");
    EXPECT_EQ(end.code, 0);
    EXPECT_FALSE(end.by_break);
    std::filesystem::current_path(here_.dir());
  }
}

TEST_F(InDirectory, TheUsageTextLeavesTheScreenUncleared) {
  console::TestConsole t;
  t.console().locate(3, 1);
  console::ProgramEnd end = run_quoral(t, "missing.ini");
  EXPECT_EQ(t.output(), kUsage);
  EXPECT_EQ(end.code, 0);
  EXPECT_TRUE(screen_never_painted(t));
  EXPECT_EQ(t.row_text(5).substr(0, 25), "Syntax:  QUORAL filename ");
  EXPECT_EQ(t.screen().cursor_row(), 9);
}

TEST_F(InDirectory, ANameWithWildcardsIsFoundButNotOpened) {
  file("demo.ini");
  for (const char* name : {"*.INI", "d?mo.*", "*.*"}) {
    SCOPED_TRACE(name);
    console::TestConsole t;
    EXPECT_EQ(run_quoral(t, name).code, 0);
    EXPECT_EQ(t.output(), "\r\n");  // the run of an empty table
    EXPECT_TRUE(screen_is_blank(t, 31));
  }
  console::TestConsole t;
  run_quoral(t, "*.TXT");
  EXPECT_EQ(t.output(), kUsage);
}

TEST(CommandFileName, DefaultsWhenBlank) {
  EXPECT_EQ(quoral::command_file_name(""), "QUORAL.INI");
  EXPECT_EQ(quoral::command_file_name("\t \t"), "QUORAL.INI");
  EXPECT_EQ(quoral::command_file_name(" \tMy File.ini  "), "My File.ini  ");
  EXPECT_EQ(quoral::command_file_name(" \tx\0"s), "x\0"s);  // kept as it stands
}

}  // namespace
}  // namespace quoral_test

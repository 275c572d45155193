#include "subjects.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace bench {

namespace {

// A typical run: a cleared screen, a line of text, a framed,
// shadowed, centred menu of two items.
constexpr const char* kTypicalMenu =
    ".CLS\r\nWelcome\r\n.MENU BORDER SHADOW CENTER (*12:SHOW,QUIT*)\r\n"
    "1  Show the notice\r\n2  Quit\r\n.END\r\n.LABEL:SHOW\r\n.SHELL (*VELTIS*)\r\n"
    ".GOBACK\r\n.LABEL:QUIT\r\n.END\r\n";

// A menu key's echo: the branch waits at once with a one-blank prompt that
// changes no cell.
constexpr const char* kEchoMenu =
    ".CLS\r\nWelcome\r\n.MENU BORDER SHADOW CENTER (*12:HOLD,HOLD*)\r\n"
    "1  Show the notice\r\n2  Quit\r\n.END\r\n.LABEL:HOLD\r\n.PAUSE (* *)\r\n";

// The stream is a temporary that closes at the end of the statement, so a program started after
// this call reads flushed text. An existing file is overwritten.
void write_text(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Thirty lines overfill a 25-row screen, so it has already scrolled when `first` runs.
std::string screenful_then(const std::string& first, const std::string& then) {
  std::string text = ".CLS\r\n";
  for (int i = 1; i <= 30; ++i) text += "Line " + std::to_string(i) + " of a full screen\r\n";
  return text + first + then;
}

}  // namespace

Fixtures::Fixtures() {
  write_text(path("menu.ini"), kTypicalMenu);
  write_text(path("echo.ini"), kEchoMenu);
  // These two differ only after the key that ends the first pause: cls.ini clears the full screen,
  // scroll.ini prints one more line and so scrolls it. The prompt q marks the end of either
  // change.
  write_text(path("cls.ini"), screenful_then(".PAUSE (*Paused*)\r\n", ".CLS\r\n.PAUSE (*q*)\r\n"));
  write_text(path("scroll.ini"),
             screenful_then(".PAUSE (*Paused*)\r\n", "One line more\r\n.PAUSE (*q*)\r\n"));
  write_text(path("esc.ini"), ".PAUSE (*p*)\r\n.END\r\n");
  write_text(path("items.txt"), "1  Show the notice\n2  Quit\n");
  std::string lines;
  for (int i = 1; i <= 100000; ++i) lines += "Text line " + std::to_string(i) + " of the run\r\n";
  write_text(path("lines.ini"), lines);
  // A run that loads 100,000 lines of German text and ends at its first:
  // in code page 437, and the same lines in UTF-8.
  std::string in_bytes = ".END\r\n", in_utf8 = in_bytes;
  for (int i = 1; i <= 100000; ++i) {
    const std::string number = "Zeile " + std::to_string(i) + ": ";
    // The literals are split because a hex escape takes in every hex digit after it: unsplit, the
    // e of "e aus" would join \xE1. Each line has five such letters, one byte each here and two in
    // UTF-8, so load-utf8.ini is 500,000 bytes larger.
    in_bytes += number +
                "Gr\x81\xE1"
                "e aus K\x94ln, sch\x94ne Stra\xE1"
                "e\r\n";
    in_utf8 += number +
               "Gr\xC3\xBC\xC3\x9F"
               "e aus K\xC3\xB6ln, sch\xC3\xB6ne Stra\xC3\x9F"
               "e\r\n";
  }
  write_text(path("load-bytes.ini"), in_bytes);
  write_text(path("load-utf8.ini"), in_utf8);
}

// Written a block at a time, so that the suite itself stays small in
// memory; the last block is cut at the last whole line that fits.
void Fixtures::write_large_file(const std::string& name, size_t bytes) const {
  std::ofstream out(path(name), std::ios::binary);
  std::string block;
  for (int i = 0; i < 20000; ++i)
    block += "Line " + std::to_string(i) + " of a long command file\r\n";
  const std::string first = ".END\r\n";
  out << first;
  for (size_t left = bytes > first.size() ? bytes - first.size() : 0; left > 0;) {
    const size_t part = left >= block.size() ? block.size() : block.rfind('\n', left - 1) + 1;
    if (part == 0) break;
    out.write(block.data(), static_cast<std::streamsize>(part));
    left -= part;
  }
}

void Fixtures::write_file(const std::string& name, const std::string& bytes) const {
  write_text(path(name), bytes);
}

void Fixtures::remove(const std::string& name) const {
  std::filesystem::remove(path(name));
}

// Each key picks the menu's one item, whose label is the last of the file:
// every search passes every line from line 1 to it. The line after it
// starts the file again.
void Fixtures::write_label_files(const std::string& name, int labels, int jumps) const {
  std::string text = ".MENU (*1:LAST*)\r\n1  Jump\r\n.END\r\n";
  // `labels` counts LAST too: 3 gives L1, L2 and LAST, and 1 or less gives LAST alone.
  for (int i = 1; i < labels; ++i) text += ".LABEL:L" + std::to_string(i) + "\r\n";
  text += ".LABEL:LAST\r\n.GOBACK\r\n";
  write_text(path(name + ".ini"), text);
  // `jumps` must not be negative, as the cast would turn it into a huge length.
  write_text(path(name + ".keys"), std::string(static_cast<size_t>(jumps), '1'));
}

// The environment variable wins over the directory built in, even when it is set but empty. As a
// default argument this is evaluated anew at each call.
std::string bin_dir() {
  if (const char* dir = std::getenv("QUORAL_BIN")) return dir;
  return BIN_DIR;
}

// Looks in three fixed directories and not along PATH, so a tool kept elsewhere counts as not
// installed.
bool installed(const std::string& program) {
  for (const char* dir : {"/usr/bin", "/bin", "/usr/local/bin"})
    if (access((std::string(dir) + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

// PATH starts with `bin` so that the VELTIS named in menu.ini's .SHELL line is the one from the
// same directory. Key 2 picks QUIT, whose label stands right before the final .END.
Subject quoral_menu(const Fixtures& f, const std::string& bin) {
  Subject s{.name = "QUORAL",
            .launch = {.argv = {bin + "/QUORAL", f.path("menu.ini")},
                       .env = {"COMSPEC=/bin/sh", "PATH=" + bin + ":/usr/bin:/bin"}},
            .ready_text = "Enter Choice:",
            .end_key = "2",
            .move_key = ""};
  return s;
}

Subject veltis_box(const std::string& bin) {
  return Subject{.name = "VELTIS",
                 .launch = {.argv = {bin + "/VELTIS"}},
                 .ready_text = "Press Enter",
                 .end_key = "\r",
                 .move_key = "x"};
}

// The shell's read waits for a whole line, so Enter ends it and Esc alone does not. The doubled
// backslashes leave \n for the shell's printf to expand.
Subject baseline_shell() {
  return Subject{
      .name = "baseline",
      .launch =
          {.argv = {"/bin/sh", "-c",
                    "printf '\\nWelcome\\n 1  Show the notice\\n 2  Quit\\n\\nEnter Choice: '; "
                    "read key"}},
      .ready_text = "Enter Choice:",
      .end_key = "\r",
      .move_key = "",
      .has_esc = false};
}

std::vector<Subject> peers(const Fixtures& f) {
  // Positional, as dialog and whiptail expect after --menu: the text, height 10, width 40, 2
  // visible items, then a tag and its text for each item.
  const std::vector<std::string> menu = {"Welcome",         "10", "40",  "2", "1",
                                         "Show the notice", "2",  "Quit"};
  std::vector<Subject> out;
  for (const char* tool : {"dialog", "whiptail"}) {
    if (!installed(tool)) continue;
    std::vector<std::string> argv = {tool, "--menu"};
    argv.insert(argv.end(), menu.begin(), menu.end());
    // "Quit" is the last item, so by the time it shows, the items above it have been drawn.
    out.push_back(Subject{.name = tool,
                          .launch = {.argv = argv},
                          .ready_text = "Quit",
                          .end_key = "\r",
                          .move_key = "\x1b[B"});
  }
  if (installed("smenu"))
    out.push_back(Subject{.name = "smenu",
                          .launch = {.argv = {"smenu", "-l"}, .stdin_path = f.path("items.txt")},
                          .ready_text = "Quit",
                          .end_key = "\r",
                          .move_key = "\x1b[B"});
  // fzf lists upwards from its prompt and starts on the lowest line, so its move key is the up
  // arrow where the other peers get the down arrow.
  if (installed("fzf"))
    out.push_back(Subject{.name = "fzf",
                          .launch = {.argv = {"fzf"}, .stdin_path = f.path("items.txt")},
                          .ready_text = "Quit",
                          .end_key = "\r",
                          .move_key = "\x1b[A"});
  return out;
}

}  // namespace bench

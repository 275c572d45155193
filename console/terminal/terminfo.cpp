#include "console/terminal/terminfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace console::terminfo {

namespace {

constexpr int kLegacyMagic = 0432;  // term(5): 16-bit numbers
constexpr int kWideMagic = 01036;   // term(5): 32-bit numbers
constexpr int kHeaderBytes = 12;    // six 16-bit little-endian fields
// Places among the standard capabilities of their kind, in term(5)'s order.
constexpr int kBceIndex = 28;      // booleans: bce
constexpr int kColoursIndex = 13;  // numbers: colors
constexpr int kCupIndex = 10;      // strings: cup
constexpr int kSmacsIndex = 25;    // strings: smacs
constexpr int kRmacsIndex = 38;    // strings: rmacs
constexpr int kRepIndex = 121;     // strings: rep
constexpr int kAcscIndex = 146;    // strings: acsc
constexpr int kEnacsIndex = 155;   // strings: enacs
// The largest compiled entry the format allows (the extended one included);
// all that the console reads lies within it.
constexpr size_t kEntryBytes = 32768;

int short_at(std::string_view bytes, size_t at) {
  return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
}

// A name that stays inside the directory it is looked up in.
bool plain_name(std::string_view term) {
  return !term.empty() && term.find('/') == std::string_view::npos && term != "." && term != "..";
}

// The file's first kEntryBytes bytes, which hold the whole of any entry; ""
// if unreadable or no regular file. The open
// may not wait (a FIFO with no writer) nor take a terminal: a path in the
// user's own directories can name anything, and a read of /dev/tty would
// swallow a line typed for the program.
std::string read_head(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return "";
  struct stat file {};
  if (fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
    close(fd);
    return "";
  }
  std::string head(kEntryBytes, '\0');
  size_t got = 0;
  for (ssize_t n; got < head.size() && (n = read(fd, head.data() + got, head.size() - got)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    got += static_cast<size_t>(n);
  }
  close(fd);
  head.resize(got);
  return head;
}

// Where entries are looked for, in the terminfo library's order; an empty
// member of TERMINFO_DIRS stands for the system's directories.
std::vector<std::string> search_dirs() {
  const std::vector<std::string> system = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
  std::vector<std::string> dirs;
  if (const char* env = std::getenv("TERMINFO"); env && *env) dirs.emplace_back(env);
  if (const char* home = std::getenv("HOME"); home && *home)
    dirs.push_back(std::string(home) + "/.terminfo");
  if (const char* list = std::getenv("TERMINFO_DIRS"); list && *list) {
    std::string_view rest(list);
    for (;;) {
      const size_t colon = rest.find(':');
      std::string_view dir = rest.substr(0, colon);
      if (dir.empty())
        dirs.insert(dirs.end(), system.begin(), system.end());
      else
        dirs.emplace_back(dir);
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  dirs.insert(dirs.end(), system.begin(), system.end());
  return dirs;
}

// Where an entry's numbers and strings stand.
struct Layout {
  size_t numbers_at = 0;
  size_t number_bytes = 2;  // 4 in the wide format
  int numbers = 0;
  size_t offsets_at = 0;  // the strings' offsets, 2 bytes each
  int strings = 0;
  size_t table_at = 0;  // the strings themselves
};

// A number capability; -1 when absent or cancelled (negative).
int number_at(std::string_view compiled, const Layout& layout, int index) {
  if (index >= layout.numbers) return -1;
  const size_t at = layout.numbers_at + layout.number_bytes * static_cast<size_t>(index);
  if (at + layout.number_bytes > compiled.size()) return -1;
  if (layout.number_bytes == 2) {
    const int n = short_at(compiled, at);
    return n < 0x8000 ? n : -1;
  }
  const uint32_t n = static_cast<uint32_t>(short_at(compiled, at)) |
                     static_cast<uint32_t>(short_at(compiled, at + 2)) << 16;
  return n < 0x80000000u ? static_cast<int>(n) : -1;
}

// A string capability's offset in the table; absent (nullopt) where it is
// negative (-1 absent, -2 cancelled) or the bytes end before it.
std::optional<size_t> string_offset(std::string_view compiled, const Layout& layout, int index) {
  if (index >= layout.strings) return std::nullopt;
  const size_t at = layout.offsets_at + 2 * static_cast<size_t>(index);
  if (at + 1 >= compiled.size()) return std::nullopt;
  const int offset = short_at(compiled, at);
  if (offset >= 0x8000) return std::nullopt;
  return static_cast<size_t>(offset);
}

// A string capability as the terminal takes it: padding ($<...>) left out.
// Empty where absent, unterminated, or parameterised (% expands nothing here).
std::string string_at(std::string_view compiled, const Layout& layout, int index) {
  const std::optional<size_t> offset = string_offset(compiled, layout, index);
  if (!offset || layout.table_at + *offset >= compiled.size()) return "";
  const std::string_view rest = compiled.substr(layout.table_at + *offset);
  const size_t end = rest.find('\0');
  if (end == std::string_view::npos) return "";
  std::string out;
  for (size_t i = 0; i < end; ++i) {
    if (rest[i] == '%') return "";
    if (rest[i] == '$' && i + 1 < end && rest[i + 1] == '<') {
      const size_t close = rest.find('>', i);
      if (close < end) {
        i = close;
        continue;
      }
    }
    out += rest[i];
  }
  return out;
}

}  // namespace

std::optional<Capabilities> capabilities_in(std::string_view compiled) {
  if (compiled.size() < kHeaderBytes) return std::nullopt;
  const int magic = short_at(compiled, 0);
  if (magic != kLegacyMagic && magic != kWideMagic) return std::nullopt;
  const size_t names = static_cast<size_t>(short_at(compiled, 2));
  const int booleans = short_at(compiled, 4);
  const int numbers = short_at(compiled, 6);
  const int strings = short_at(compiled, 8);
  if (booleans > 0x7FFF || numbers > 0x7FFF || strings > 0x7FFF)
    return std::nullopt;  // negative: a damaged entry
  Capabilities caps;
  caps.known = true;
  if (booleans > kBceIndex) {
    const size_t at = kHeaderBytes + names + kBceIndex;
    if (at >= compiled.size()) return std::nullopt;
    caps.back_colour_erase = compiled[at] == 1;
  }
  // The numbers start on an even byte; each is 2 bytes, or 4 in the wide format.
  Layout layout;
  layout.numbers_at = kHeaderBytes + names + static_cast<size_t>(booleans);
  layout.numbers_at += layout.numbers_at % 2;
  layout.number_bytes = magic == kWideMagic ? 4 : 2;
  layout.numbers = numbers;
  layout.offsets_at = layout.numbers_at + layout.number_bytes * static_cast<size_t>(numbers);
  layout.strings = strings;
  layout.table_at = layout.offsets_at + 2 * static_cast<size_t>(strings);
  caps.colours = number_at(compiled, layout, kColoursIndex);
  caps.repeat = string_offset(compiled, layout, kRepIndex).has_value();
  caps.cursor_address = string_offset(compiled, layout, kCupIndex).has_value();
  caps.acs_pairs = string_at(compiled, layout, kAcscIndex);
  caps.acs_on = string_at(compiled, layout, kSmacsIndex);
  caps.acs_off = string_at(compiled, layout, kRmacsIndex);
  caps.acs_enable = string_at(compiled, layout, kEnacsIndex);
  return caps;
}

std::string entry_of(std::string_view term) {
  if (!plain_name(term)) return "";
  static constexpr char kHex[] = "0123456789abcdef";
  const auto first = static_cast<uint8_t>(term.front());
  const std::string letter(1, term.front());
  const std::string hex = {kHex[first >> 4], kHex[first & 15]};
  for (const std::string& dir : search_dirs()) {
    for (const std::string& sub : {letter, hex}) {
      std::string bytes = read_head(dir + "/" + sub + "/" + std::string(term));
      if (!bytes.empty()) return bytes;
    }
  }
  return "";
}

Capabilities capabilities(const char* term) {
  if (term == nullptr) return {};
  return capabilities_in(entry_of(term)).value_or(Capabilities{});
}

}  // namespace console::terminfo

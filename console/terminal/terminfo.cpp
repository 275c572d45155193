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
constexpr int kBceIndex = 28;       // bce's place among the standard booleans
constexpr int kRepIndex = 121;      // rep's place among the standard strings
// Names are at most 512 bytes, booleans fewer than 50, numbers and string
// offsets under 500 each: the head holds all but the string table.
constexpr size_t kHeadBytes = 4096;

int short_at(std::string_view bytes, size_t at) {
  return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
}

// A name that stays inside the directory it is looked up in.
bool plain_name(std::string_view term) {
  return !term.empty() && term.find('/') == std::string_view::npos && term != "." && term != "..";
}

// The file's first kHeadBytes bytes, which hold the header, the names and
// the booleans of any entry; "" if unreadable or no regular file. The open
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
  char head[kHeadBytes];
  size_t got = 0;
  for (ssize_t n; got < sizeof head && (n = read(fd, head + got, sizeof head - got)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    got += static_cast<size_t>(n);
  }
  close(fd);
  return std::string(head, got);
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

// A string capability is present where its offset is not negative (-1
// absent, -2 cancelled).
bool string_present(std::string_view compiled, size_t offsets_at, int count, int index) {
  if (index >= count) return false;
  const size_t at = offsets_at + 2 * static_cast<size_t>(index);
  return at + 1 < compiled.size() && short_at(compiled, at) < 0x8000;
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
  if (booleans > kBceIndex) {
    const size_t at = kHeaderBytes + names + kBceIndex;
    if (at >= compiled.size()) return std::nullopt;
    caps.back_colour_erase = compiled[at] == 1;
  }
  // The numbers start on an even byte; each is 2 bytes, or 4 in the wide format.
  size_t numbers_at = kHeaderBytes + names + static_cast<size_t>(booleans);
  numbers_at += numbers_at % 2;
  const size_t number_bytes = magic == kWideMagic ? 4 : 2;
  const size_t offsets_at = numbers_at + number_bytes * static_cast<size_t>(numbers);
  caps.repeat = string_present(compiled, offsets_at, strings, kRepIndex);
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

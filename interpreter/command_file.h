#pragma once
// The command file: its name from the command line, the search that tells
// whether it exists, and loading it into the line table.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/code_page.h"
#include "interpreter/state.h"

namespace quoral {

inline constexpr char kDefaultCommandFile[] = "QUORAL.INI";

// command_file_name.cpp: the command line without its leading blanks and
// tabs; the default name when nothing but blanks and NULs is left.
std::string command_file_name(std::string_view command_line);

// command_file_search.cpp
// Whether name matches pattern as a directory search on the PC does: see
// the file for the rules.
bool name_matches(std::string_view pattern, std::string_view name);
// Whether the last component of name holds "*" or "?".
bool has_wildcards(std::string_view name);
// The path of the file that the name finds: a file, never a directory, in
// the name's directory, its last component matched by name_matches; the
// name itself when it is such a file. None when nothing matches.
std::optional<std::string> find_command_file(const std::string& name);
// Whether path names a directory (or a link to one).
bool is_directory(const std::string& path);
// Whether anything at all is at path: a file, a directory, a device, ...
bool exists(const std::string& path);

// command_file_text.cpp
// A command file's bytes as the loader cuts them: in the code page. A file
// that starts with a UTF-8 byte-order mark (dropped), or is valid UTF-8
// with a character outside ASCII, is converted from UTF-8; any other is
// taken byte for byte.
struct CommandFileText {
  std::string bytes;  // in the code page
  bool utf8 = false;  // converted from UTF-8
};
CommandFileText command_file_text(std::string_view file, const console::CodePage& page);

// What a command file's bytes are, for those who report on it.
struct FileEncoding {
  bool utf8 = false;                  // read as UTF-8, converted to the code page
  bool byte_order_mark = false;       // it starts with a UTF-8 byte-order mark
  size_t multibyte = 0;               // valid UTF-8 characters outside ASCII
  size_t invalid = 0;                 // bytes that begin no valid UTF-8 character
  int32_t first_invalid_line = 0;     // the file line of the first of those
  std::u32string unshowable;          // characters of a UTF-8 file that the page has no byte for
  int32_t first_unshowable_line = 0;  // the file line of the first of them
};
FileEncoding file_encoding(std::string_view file, const console::CodePage& page);

// command_file_loading.cpp
// Opens the file found for reading into s.command_file; a name with
// wildcards is not a file name and is left unopened.
void open_command_file(State& s, const std::string& found);
// How a table entry ended, as the loader cut it.
enum class EntryEnd : uint8_t {
  kLineEnd,  // at a CR with an LF after it, an LF in a file without CRs, a ^Z, the file's end
  kCrAlone,  // at a CR with another byte after it, which the cut skips: it is lost
  kNoCr,     // 128 bytes without a CR: the line goes on in the next entry
};

// Where the entries of the line table came from, for those who report on a
// command file by its lines. Entry 0 of each is a placeholder.
struct EntryOrigins {
  std::vector<int32_t> file_lines;  // the file line, counted by LF from 1, that entry n begins on
  std::vector<EntryEnd> ends;       // how entry n ended
  FileEncoding encoding;            // how the file's bytes were read
};

// Reads every line of the open command file into the line table, and with
// origins, where each entry came from.
void load_command_file(State& s, EntryOrigins* origins = nullptr);

// Keeps the command file open while it lives and closes it as it goes,
// however the run ends.
class CommandFileHolder {
 public:
  explicit CommandFileHolder(State& s) : s_(s) {}
  ~CommandFileHolder();
  CommandFileHolder(const CommandFileHolder&) = delete;
  CommandFileHolder& operator=(const CommandFileHolder&) = delete;

 private:
  State& s_;
};

}  // namespace quoral

#pragma once
// A command file as QUORAL reads it: cut by its loader into the line table,
// then walked with its fetch, so that every line is seen with the
// continuation and the menu reading that a run applies.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "code_pages/code_page.h"
#include "interpreter/loading/byte_buffer.h"
#include "interpreter/loading/command_file_cutting.h"
#include "interpreter/loading/command_file_text.h"
#include "interpreter/loading/line_table.h"
#include "interpreter/menu.h"

namespace quoral::check {

using menu::MenuEnd;

enum class Role {
  kText,     // written to standard output
  kCommand,  // a dot line that the dispatcher runs
  kItem,     // fetched by a menu: an item line, its end line, or a line it ran into
};

// One line as a fetch gives it: a line of the table, or two joined. Its
// text is fetched again each time it is wanted (text_of below): a copy of
// every line would cost several times the file.
struct Unit {
  int32_t first = 0;        // the table entry the fetch began at
  int32_t next = 0;         // the entry after those it took
  int32_t line = 0;         // the file line of the first entry
  Role role = Role::kText;  // how the run treats it
};

struct Menu {
  size_t unit = 0;                              // the .MENU line
  menu::Options options;                        // read from the whole line
  std::optional<menu::KeysAndLabels> argument;  // none without ":"; then no line is fetched
  MenuEnd end = MenuEnd::kFound;                // how the item lines ended
  std::vector<size_t> items;                    // the units of the item lines, in order
};

struct Script {
  LineTable table;          // as the loader cut the file
  EntryOrigins origins;     // the file line of each table entry, and how it ended
  std::vector<Unit> units;  // every line as the fetch from line 1 gives it
  std::vector<Menu> menus;  // in order
  FileEncoding encoding;    // how the file's bytes were read
  int code_page = 437;      // the page they were read in
  // of a UTF-8 file, the characters whose bytes do not say them: a PC
  // graphic whose byte is a control is the file's text, no line end
  code_pages::WrittenCharacters written;
};

// The unit's line as fetched.
std::string text_of(const Script& script, const Unit& unit);
// A command line as the dispatcher gets it, case folded; empty for any other.
std::string command_of(const Script& script, const Unit& unit);
// A command line's command key; empty for any other.
std::string key_of(const Script& script, const Unit& unit);

// The menu's run as the choice step gets it: options, keys and label count.
menu::MenuRun run_of(const Menu& menu);

// The 1-based positions in the key list of the keys that can be chosen:
// the first place of each key, a letter's two cases being one key.
std::vector<int16_t> first_places(const menu::MenuRun& run);

// The file's bytes, read in the code page as the loader reads them, cut
// into the table and walked into units and menus. The bytes become the
// table's: a large file is held once.
Script read_script(ByteBuffer bytes, const code_pages::CodePage& page);
Script read_script(std::string_view bytes, const code_pages::CodePage& page);

// The unit of the label line that a label search for target from entry
// `from` stops at; none when the search runs past the last line.
std::optional<size_t> label_found(const Script& script, const std::string& target, int32_t from);

}  // namespace quoral::check

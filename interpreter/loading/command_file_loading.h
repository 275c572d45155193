#pragma once
// Opening the command file, reading it and loading it into the line table.

#include <cstdint>
#include <optional>
#include <string>

#include "code_pages/code_page.h"
#include "code_pages/recoding.h"
#include "interpreter/loading/byte_buffer.h"
#include "interpreter/loading/line_table.h"

namespace quoral {

// The command file as the run holds it from startup to its end.
struct OpenFile {
  int descriptor = -1;  // -1: not opened
  int64_t size = -1;    // a regular file's size when opened; -1 for anything else
};

// Opens the file that the name found for reading; a name with wildcards
// is not a file name and is left unopened.
OpenFile open_command_file(const std::string& name, const std::string& found);

// The command file loaded: its lines, whether it was read as UTF-8, and the
// characters of such a file that the page lacks, by their place in the
// table's bytes.
struct LoadedFile {
  LineTable table;
  bool utf8 = false;
  code_pages::WrittenCharacters written;
};

// Reads every line of the open command file from where it stands: what the
// file held when it was opened, never more. Throws std::bad_alloc where the
// memory at hand cannot hold it. The file is left where the PC's loader
// would have left it.
LoadedFile load_command_file(const OpenFile& file, const code_pages::CodePage& page);

// Every byte of the file at path, as it stood when opened; none when it
// cannot be opened for reading. Throws std::bad_alloc where the memory at
// hand cannot hold them.
std::optional<std::string> read_command_file(const std::string& path);
// The same in the loader's buffer, never copied: for a large file.
std::optional<ByteBuffer> read_command_file_bytes(const std::string& path);

}  // namespace quoral

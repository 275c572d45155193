#pragma once
// How a command file's bytes are read: a file that starts with a UTF-8
// byte-order mark (dropped), or is valid UTF-8 with a character outside
// ASCII, is converted from UTF-8 to the code page before it is cut into
// lines; any other is taken byte for byte, in the code page.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "code_pages/code_page.h"
#include "code_pages/recoding.h"
#include "interpreter/loading/byte_buffer.h"

namespace quoral {

struct CommandFileText {
  std::string bytes;                      // in the code page
  bool utf8 = false;                      // converted from UTF-8
  code_pages::WrittenCharacters written;  // of a UTF-8 file: the characters that the page lacks
};
CommandFileText command_file_text(std::string file, const code_pages::CodePage& page);

// For the loader: the file's bytes made the text in the code page, in
// place; whether they were UTF-8. The characters that the page lacks are
// added to `written`.
bool read_command_file_text(ByteBuffer& bytes, const code_pages::CodePage& page,
                            code_pages::WrittenCharacters* written = nullptr);

// A file line with characters that the page has no byte for, each once, in
// the order they stand.
struct UnshowableLine {
  int32_t line = 0;
  std::u32string characters;
};

// What a command file's bytes are, for those who report on it.
struct FileEncoding {
  bool utf8 = false;               // read as UTF-8, converted to the code page
  bool byte_order_mark = false;    // it starts with a UTF-8 byte-order mark
  size_t multibyte = 0;            // valid UTF-8 characters outside ASCII
  size_t invalid = 0;              // bytes that begin no valid UTF-8 character
  int32_t first_invalid_line = 0;  // the file line of the first of those
  std::u32string unshowable;       // characters of a UTF-8 file that the page has no byte for
  std::vector<UnshowableLine> unshowable_lines;  // every file line that holds one, in order
};
FileEncoding file_encoding(std::string_view file, const code_pages::CodePage& page);

}  // namespace quoral

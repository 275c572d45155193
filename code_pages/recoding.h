#pragma once
// Text between UTF-8, as Linux has it, and the bytes of a DOS code page,
// as the cell model holds them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "code_pages/code_page.h"

namespace code_pages {

// A character of UTF-8 text that the page has no byte for, and where the
// "?" that stands for it lies in the text's bytes: the screen shows the
// "?", while text that leaves for Linux keeps the character. One word each,
// as a file may hold many; a text without such a character has none.
struct MissingCharacter {
  uint64_t at : 40;  // the position of its "?"
  uint64_t ch : 24;  // the character
};
using MissingCharacters = std::vector<MissingCharacter>;

// UTF-8 text as bytes of the page: ASCII as it is, every other character
// as the byte that shows it, or "?" where the page has none; "?" for each
// byte that begins no valid character too.
std::string to_code_page(std::string_view utf8_text, const CodePage& page);

// The same over the text's own buffer: the bytes are never more than the
// UTF-8 they come from.
void to_code_page_in_place(std::string& text, const CodePage& page);
// The UTF-8 of buffer[from, size) converted to bytes written from buffer[0]
// on; gives how many there are. A byte that begins no valid character
// becomes "?". Where `missing` is given, each character that the page
// lacks is added to it, in order.
size_t to_code_page_in_place(char* buffer, size_t size, size_t from, const CodePage& page,
                             MissingCharacters* missing = nullptr);
// The same when buffer[0, size) is UTF-8 with a character outside ASCII:
// how many bytes there are; none, the buffer as it was, for any other text.
std::optional<size_t> to_code_page_in_place_if_utf8(char* buffer, size_t size, const CodePage& page,
                                                    MissingCharacters* missing = nullptr);

// Bytes of the page as UTF-8: bytes below 128 as they are (a CR stays a CR,
// not the PC's note graphic), every other byte as its character, or "?"
// where the page leaves the byte out. The missing characters of the bytes,
// by their positions there, come out as themselves.
std::string to_utf8(std::string_view bytes, const CodePage& page,
                    std::span<const MissingCharacter> missing = {});

// A keystroke text as UTF-8: as to_utf8, but the byte after each 0 byte is
// an extended key's code, which stays as it is.
std::string keystrokes_to_utf8(std::string_view keystrokes, const CodePage& page,
                               std::span<const MissingCharacter> missing = {});

// The missing characters of bytes[start, start + length), positioned in
// that piece.
MissingCharacters missing_within(std::span<const MissingCharacter> missing, size_t start,
                                 size_t length);

// The characters of UTF-8 text that the page has no byte for, each once,
// in the order they first occur.
std::u32string unshowable(std::string_view utf8_text, const CodePage& page);

// Text that Linux passes in (a command line): bytes of the page as
// to_code_page makes them when it is UTF-8 with a character outside ASCII;
// otherwise taken byte for byte.
std::string from_linux(std::string_view text, const CodePage& page);

}  // namespace code_pages

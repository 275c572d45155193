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

// A character of UTF-8 text whose byte in the page does not say it all,
// and where that byte lies in the text's bytes: a character that the page
// has no byte for, which its "?" stands for, and a PC graphic whose byte is
// a control (the note U+266A is 13, the CR). The screen shows the "?" or
// the graphic, while text that leaves for Linux keeps the character, and a
// graphic never acts as a control: it ends no line, rings no bell. One
// word each, as a file may hold many; a text without such a character has
// none.
struct WrittenCharacter {
  uint64_t at : 40;  // the position of its byte
  uint64_t ch : 24;  // the character
};

// Whether byte, standing for a written character, is a control's byte.
inline bool is_control_byte(uint8_t byte) {
  return byte < 0x20 || byte == 0x7F;
}
using WrittenCharacters = std::vector<WrittenCharacter>;

// UTF-8 text as bytes of the page: ASCII as it is, every other character
// as the byte that shows it, or "?" where the page has none; "?" for each
// byte that begins no valid character too.
std::string to_code_page(std::string_view utf8_text, const CodePage& page);

// The same over the text's own buffer: the bytes are never more than the
// UTF-8 they come from.
void to_code_page_in_place(std::string& text, const CodePage& page);
// The UTF-8 of buffer[from, size) converted to bytes written from buffer[0]
// on; gives how many there are. A byte that begins no valid character
// becomes "?". Where `written` is given, each character that the page
// lacks is added to it, in order.
size_t to_code_page_in_place(char* buffer, size_t size, size_t from, const CodePage& page,
                             WrittenCharacters* written = nullptr);
// The same when buffer[0, size) is UTF-8 with a character outside ASCII:
// how many bytes there are; none, the buffer as it was, for any other text.
std::optional<size_t> to_code_page_in_place_if_utf8(char* buffer, size_t size, const CodePage& page,
                                                    WrittenCharacters* written = nullptr);

// The same into another buffer, `out`, with room for `in`'s size: one pass
// that checks the text as it converts it, where the one in place must
// check it first. None, out holding nothing of use, for any other text.
std::optional<size_t> to_code_page_if_utf8(std::string_view in, char* out, const CodePage& page,
                                           WrittenCharacters* written = nullptr);

// Bytes of the page as UTF-8: bytes below 128 as they are (a CR stays a CR,
// not the PC's note graphic), every other byte as its character, or "?"
// where the page leaves the byte out. The written characters of the bytes,
// by their positions there, come out as themselves.
std::string to_utf8(std::string_view bytes, const CodePage& page,
                    std::span<const WrittenCharacter> written = {});

// A keystroke text as UTF-8: as to_utf8, but the byte after each 0 byte is
// an extended key's code, which stays as it is.
std::string keystrokes_to_utf8(std::string_view keystrokes, const CodePage& page,
                               std::span<const WrittenCharacter> written = {});

// The written characters of bytes[start, start + length), positioned in
// that piece.
WrittenCharacters written_within(std::span<const WrittenCharacter> written, size_t start,
                                 size_t length);

// The characters of UTF-8 text that the page has no byte for, each once,
// in the order they first occur.
std::u32string unshowable(std::string_view utf8_text, const CodePage& page);

// Text that Linux passes in (a command line): bytes of the page as
// to_code_page makes them when it is UTF-8 with a character outside ASCII;
// otherwise taken byte for byte.
std::string from_linux(std::string_view text, const CodePage& page);

}  // namespace code_pages

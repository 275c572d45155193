// How a command file's bytes are read: UTF-8 converted to the code page, or
// the code page's bytes as they are.
#include "interpreter/loading/command_file_text.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "code_pages/recoding.h"
#include "code_pages/utf8.h"

namespace quoral {

namespace {

// The file line, counted by LF from 1, that byte `at` stands on.
int32_t line_of(std::string_view file, size_t at) {
  return 1 + static_cast<int32_t>(std::count(file.begin(), file.begin() + at, '\n'));
}

// The size of buffer[0, size) once read as a command file is: converted in
// place from UTF-8 to the page, or none for a byte file, left as it was. A
// file with a byte-order mark is UTF-8 whatever follows.
std::optional<size_t> converted_size(char* buffer, size_t size, const code_pages::CodePage& page,
                                     code_pages::MissingCharacters* missing) {
  if (std::string_view(buffer, size).starts_with(utf8::kByteOrderMark))
    return code_pages::to_code_page_in_place(buffer, size, utf8::kByteOrderMark.size(), page,
                                             missing);
  return code_pages::to_code_page_in_place_if_utf8(buffer, size, page, missing);
}

}  // namespace

// Converted in the file's own buffer: a large file is never held twice.
CommandFileText command_file_text(std::string file, const code_pages::CodePage& page) {
  code_pages::MissingCharacters missing;
  const std::optional<size_t> size = converted_size(file.data(), file.size(), page, &missing);
  if (size) file.resize(*size);
  return {std::move(file), size.has_value(), std::move(missing)};
}

bool read_command_file_text(ByteBuffer& bytes, const code_pages::CodePage& page,
                            code_pages::MissingCharacters* missing) {
  const std::optional<size_t> text = converted_size(bytes.data(), bytes.size(), page, missing);
  if (text) bytes.keep(*text);
  return text.has_value();
}

FileEncoding file_encoding(std::string_view file, const code_pages::CodePage& page) {
  const utf8::Survey survey = utf8::survey(file);
  FileEncoding e;
  e.utf8 = utf8::read_as_utf8(survey);
  e.byte_order_mark = survey.byte_order_mark;
  e.multibyte = survey.multibyte;
  e.invalid = survey.invalid;
  for (size_t at = survey.byte_order_mark ? utf8::kByteOrderMark.size() : 0; at < file.size();) {
    const utf8::Decoded d = utf8::decode(file, at);
    if (d.ch == utf8::kInvalid && e.first_invalid_line == 0)
      e.first_invalid_line = line_of(file, at);
    if (e.utf8 && d.ch != utf8::kInvalid && page.from_unicode(d.ch) < 0) {
      if (e.unshowable.empty()) e.first_unshowable_line = line_of(file, at);
      if (e.unshowable.find(d.ch) == std::u32string::npos) e.unshowable.push_back(d.ch);
    }
    at += d.length;
  }
  return e;
}

}  // namespace quoral

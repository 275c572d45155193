// How a command file's bytes are read: UTF-8 converted to the code page, or
// the code page's bytes as they are.
#include "interpreter/command_file_text.h"

#include <algorithm>

#include "console/recoding.h"
#include "console/utf8.h"

namespace quoral {

namespace {

// The file line, counted by LF from 1, that byte `at` stands on.
int32_t line_of(std::string_view file, size_t at) {
  return 1 + static_cast<int32_t>(std::count(file.begin(), file.begin() + at, '\n'));
}

}  // namespace

CommandFileText command_file_text(std::string file, const console::CodePage& page) {
  const TextInPlace text = command_file_text_in_place(file.data(), file.size(), page);
  file.resize(text.size);
  return {std::move(file), text.utf8};
}

// The file's own buffer is converted in place, and a file read byte for byte
// is left as it is: loading makes no copy of a large file.
TextInPlace command_file_text_in_place(char* buffer, size_t size, const console::CodePage& page) {
  const std::string_view file(buffer, size);
  const bool byte_order_mark = file.starts_with(utf8::kByteOrderMark);
  if (!byte_order_mark && !utf8::is_utf8_text(file)) return {size, false};
  const size_t from = byte_order_mark ? utf8::kByteOrderMark.size() : 0;
  return {console::to_code_page_in_place(buffer, size, from, page), true};
}

FileEncoding file_encoding(std::string_view file, const console::CodePage& page) {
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

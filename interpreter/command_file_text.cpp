// How a command file's bytes are read: UTF-8 converted to the code page, or
// the code page's bytes as they are.
#include "interpreter/command_file_text.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "console/recoding.h"
#include "console/utf8.h"

namespace quoral {

namespace {

// The file line, counted by LF from 1, that byte `at` stands on.
int32_t line_of(std::string_view file, size_t at) {
  return 1 + static_cast<int32_t>(std::count(file.begin(), file.begin() + at, '\n'));
}

// The conversion of a command file whose first bytes these are: from after
// a byte-order mark, UTF-8 whatever follows; else only where it is UTF-8.
console::GrowingConversion conversion_for(std::string_view first, const console::CodePage& page) {
  const bool marked = first.starts_with(utf8::kByteOrderMark);
  return console::GrowingConversion(page, marked ? utf8::kByteOrderMark.size() : 0, marked);
}

// The size of buffer[0, size) once read as a command file is: converted in
// place from UTF-8 to the page, or none for a byte file, left as it was.
std::optional<size_t> converted_size(char* buffer, size_t size, const console::CodePage& page) {
  return conversion_for(std::string_view(buffer, size), page).finish(buffer, size);
}

}  // namespace

// One pass converts while it checks, in the file's own buffer: a large file
// is never held twice, and one that turns out not to be UTF-8 is put back
// as it was read. A file with a byte-order mark is UTF-8 whatever follows.
CommandFileText command_file_text(std::string file, const console::CodePage& page) {
  const std::optional<size_t> size = converted_size(file.data(), file.size(), page);
  if (size) file.resize(*size);
  return {std::move(file), size.has_value()};
}

bool read_command_file_text(LineTable& bytes, const console::CodePage& page) {
  const size_t size = bytes.bytes().size();
  const std::optional<size_t> text = converted_size(bytes.bytes_to_rewrite(), size, page);
  if (text) bytes.keep_bytes(*text);
  return text.has_value();
}

void TextWhileReading::start(std::string_view first) {
  conversion_ = conversion_for(first, page_);
}

void TextWhileReading::add(LineTable& bytes) {
  const size_t size = bytes.bytes().size();
  if (!conversion_ && size < utf8::kByteOrderMark.size()) return;  // too few to tell
  if (!conversion_) start(bytes.bytes());
  conversion_->advance(bytes.bytes_to_rewrite(), size);
}

bool TextWhileReading::finish(LineTable& bytes) {
  if (!conversion_) start(bytes.bytes());
  const std::optional<size_t> text =
      conversion_->finish(bytes.bytes_to_rewrite(), bytes.bytes().size());
  if (text) bytes.keep_bytes(*text);
  return text.has_value();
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

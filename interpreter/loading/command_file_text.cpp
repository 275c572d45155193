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

// The file line, counted by LF from 1, that byte `at` stands on, for bytes
// asked about in the file's order: each LF is counted once, however many
// characters a report names.
class LineCounter {
 public:
  explicit LineCounter(std::string_view file) : file_(file) {}
  int32_t line_of(size_t at) {
    line_ += static_cast<int32_t>(std::count(file_.begin() + counted_, file_.begin() + at, '\n'));
    counted_ = at;
    return line_;
  }

 private:
  std::string_view file_;
  size_t counted_ = 0;
  int32_t line_ = 1;
};

// The size of buffer[0, size) once read as a command file is: converted in
// place from UTF-8 to the page, or none for a byte file, left as it was. A
// file with a byte-order mark is UTF-8 whatever follows.
std::optional<size_t> converted_size(char* buffer, size_t size, const code_pages::CodePage& page,
                                     code_pages::WrittenCharacters* written) {
  if (std::string_view(buffer, size).starts_with(utf8::kByteOrderMark))
    return code_pages::to_code_page_in_place(buffer, size, utf8::kByteOrderMark.size(), page,
                                             written);
  return code_pages::to_code_page_in_place_if_utf8(buffer, size, page, written);
}

}  // namespace

// Converted in the file's own buffer: a large file is never held twice.
CommandFileText command_file_text(std::string file, const code_pages::CodePage& page) {
  code_pages::WrittenCharacters written;
  const std::optional<size_t> size = converted_size(file.data(), file.size(), page, &written);
  if (size) file.resize(*size);
  return {std::move(file), size.has_value(), std::move(written)};
}

// A file that may be UTF-8 is converted into a buffer of its own as it is
// checked, in one pass, the file's bytes kept until it has shown to be
// UTF-8: a byte file (the commonest way to fail) shows it at its first
// byte outside ASCII.
bool read_command_file_text(ByteBuffer& bytes, const code_pages::CodePage& page,
                            code_pages::WrittenCharacters* written) {
  if (bytes.view().starts_with(utf8::kByteOrderMark)) {
    bytes.keep(*converted_size(bytes.data(), bytes.size(), page, written));
    return true;
  }
  const std::string_view file = bytes.view();
  const size_t first = utf8::skip_ascii(file, 0);
  if (first == file.size() || utf8::decode(file, first).ch == utf8::kInvalid) return false;
  ByteBuffer text;
  const std::optional<size_t> size =
      code_pages::to_code_page_if_utf8(bytes.view(), text.room_for(bytes.size()), page, written);
  if (!size) {
    if (written != nullptr) written->clear();
    return false;
  }
  text.add(*size);
  bytes = std::move(text);
  return true;
}

FileEncoding file_encoding(std::string_view file, const code_pages::CodePage& page) {
  const utf8::Survey survey = utf8::survey(file);
  FileEncoding e;
  e.utf8 = utf8::read_as_utf8(survey);
  e.byte_order_mark = survey.byte_order_mark;
  e.multibyte = survey.multibyte;
  e.invalid = survey.invalid;
  LineCounter lines(file);
  for (size_t at = survey.byte_order_mark ? utf8::kByteOrderMark.size() : 0; at < file.size();) {
    const utf8::Decoded d = utf8::decode(file, at);
    if (d.ch == utf8::kInvalid && e.first_invalid_line == 0)
      e.first_invalid_line = lines.line_of(at);
    if (e.utf8 && d.ch != utf8::kInvalid && page.from_unicode(d.ch) < 0) {
      const int32_t line = lines.line_of(at);
      if (e.unshowable_lines.empty() || e.unshowable_lines.back().line != line)
        e.unshowable_lines.push_back({line, {}});
      std::u32string& on_line = e.unshowable_lines.back().characters;
      if (on_line.find(d.ch) == std::u32string::npos) on_line.push_back(d.ch);
      if (e.unshowable.find(d.ch) == std::u32string::npos) e.unshowable.push_back(d.ch);
    }
    at += d.length;
  }
  return e;
}

}  // namespace quoral

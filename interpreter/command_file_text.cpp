#include "console/recoding.h"
#include "console/utf8.h"
#include "interpreter/command_file.h"

namespace quoral {

CommandFileText command_file_text(std::string_view file, const console::CodePage& page) {
  if (!utf8::read_as_utf8(file)) return {std::string(file), false};
  if (file.starts_with(utf8::kByteOrderMark)) file.remove_prefix(utf8::kByteOrderMark.size());
  return {console::to_code_page(file, page), true};
}

}  // namespace quoral

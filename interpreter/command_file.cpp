#include "interpreter/command_file.h"

#include <unistd.h>

#include <utility>

#include "interpreter/loading/command_file_loading.h"

namespace quoral {

void open_command_file(State& s, const std::string& name, const std::string& found) {
  s.command_file = quoral::open_command_file(name, found);
}

void load_command_file(State& s) {
  s.line_table = LineTable{};
  LoadedFile loaded = quoral::load_command_file(s.command_file, s.con.code_page());
  s.con.set_linux_text_utf8(loaded.utf8);  // what leaves for Linux, as the file was written
  s.written = std::move(loaded.written);
  if (s.command_file.descriptor >= 0) s.line_table = std::move(loaded.table);
}

CommandFileHolder::~CommandFileHolder() {
  if (s_.command_file.descriptor >= 0) close(s_.command_file.descriptor);
}

}  // namespace quoral

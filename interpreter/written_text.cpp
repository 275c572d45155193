#include "interpreter/written_text.h"

#include "interpreter/line_text.h"

namespace quoral {

namespace {

// Where an entry's bytes begin in the table's bytes.
size_t offset_of(const LineTable& table, std::string_view entry) {
  return static_cast<size_t>(entry.data() - table.bytes().data());
}

// Those of the entry's first `length` bytes, moved `by` on, after `out`.
void add_missing(const LineTable& table, const code_pages::WrittenCharacters& file,
                 std::string_view entry, size_t length, size_t by,
                 code_pages::WrittenCharacters& out) {
  if (length == 0) return;
  for (const code_pages::WrittenCharacter m :
       code_pages::written_within(file, offset_of(table, entry), length))
    out.push_back({m.at + by, m.ch});
}

}  // namespace

// A line is one entry, or one whose "&" is dropped and the next after it.
code_pages::WrittenCharacters written_in_line(const LineTable& table,
                                              const code_pages::WrittenCharacters& file,
                                              int32_t first, int32_t after) {
  code_pages::WrittenCharacters line;
  if (file.empty()) return line;  // the usual case: a file with none costs nothing
  const std::string_view head = table.entry(first);
  const bool joined = after - first == 2;
  const size_t head_length = joined && !head.empty() ? head.size() - 1 : head.size();
  add_missing(table, file, head, head_length, 0, line);
  if (joined) {
    const std::string_view tail = table.entry(first + 1);
    add_missing(table, file, tail, tail.size(), head_length, line);
  }
  return line;
}

code_pages::WrittenCharacters written_in_argument(const State& s) {
  if (s.current_written.empty()) return {};
  const size_t start = argument_start(s.current_line);
  return code_pages::written_within(s.current_written, start, argument_of(s.current_line).size());
}

}  // namespace quoral

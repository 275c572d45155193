#pragma once
// The loader's cut of a command file's bytes into the entries of the line
// table: up to 128 bytes at a time, cut at a CR or a ^Z; in a file whose
// first line end is LF alone, as Linux writes text files, at an LF (with a
// CR right before it) or a ^Z.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "code_pages/recoding.h"
#include "interpreter/loading/byte_survey.h"
#include "interpreter/loading/line_table.h"

namespace quoral {

// How a table entry ended, as the loader cut it.
enum class EntryEnd : uint8_t {
  kLineEnd,  // at a CR with an LF after it, an LF in a file read at LF, a ^Z, the file's end
  kCrAlone,  // at a CR with another byte after it, which the cut skips: it is lost
  kNoCr,     // 128 bytes without a line end: the line goes on in the next entry
};

// Where the entries of the line table came from, for those who report on a
// command file by its lines. Entry 0 of each is a placeholder.
struct EntryOrigins {
  // The file line, counted by LF from 1, that entry n begins on.
  std::vector<int32_t> file_lines{0};
  std::vector<EntryEnd> ends{EntryEnd::kLineEnd};  // how entry n ended
};

// A file's bytes cut into the entries of a line table.
struct CutFile {
  LineTable table;
  EntryOrigins origins;
  size_t used = 0;  // bytes that the cuts passed: may be one more than there were
};

// The cutting of the loader, over the bytes of the file from where it
// starts reading, which `bytes` holds with no entries: it becomes the cut's
// table. The origins are recorded only when asked for, as they cost a look
// at every byte.
// `written` are the characters of a UTF-8 file converted to the page, by
// their bytes' positions: a PC graphic whose byte is a line end (the note
// is 13, the CR) is the file's text, not its line end, and ends no line.
CutFile cut_into_entries(LineTable bytes, bool with_origins,
                         std::span<const code_pages::WrittenCharacter> written = {});
// The same where the file's bytes were surveyed as they were read, before
// any conversion: its line ends are its own.
CutFile cut_into_entries(LineTable bytes, bool with_origins, const ByteSurvey& survey,
                         std::span<const code_pages::WrittenCharacter> written = {});
// The same over a copy of these bytes, the origins recorded.
CutFile cut_into_entries(std::string_view bytes,
                         std::span<const code_pages::WrittenCharacter> written = {});

}  // namespace quoral

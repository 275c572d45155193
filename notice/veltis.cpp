#include "notice/veltis.h"

#include <string>

#include "code_pages/recoding.h"
#include "notice/notice_box.h"
#include "notice/notice_geometry.h"
#include "notice/notice_lines.h"

namespace veltis {

namespace {

void paint(console::Console& con) {
  con.clear_screen();
  std::string blanks(console::kCols, ' ');
  for (int16_t row = 1; row <= console::kRows; ++row) con.write_at(blanks, row, 1, kPaintAttr);
}

// Until the user ends a typed line with Enter; what was typed does not matter.
void wait_for_enter(console::Console& con, const BoxGeometry& g, const NoticeLines& lines) {
  con.locate(bottom_row(g), wait_column(g, lines));
  con.keyboard_line_input();
}

}  // namespace

void run(console::Console& con, std::string_view command_line) {
  paint(con);
  // A command line typed or passed in UTF-8 shows its letters, not their bytes.
  NoticeLines lines = notice_lines(code_pages::from_linux(command_line, con.code_page()));
  BoxGeometry g = box_geometry(lines);
  SavedCells saved = draw_box(con, g, lines);
  wait_for_enter(con, g, lines);
  con.locate(console::kRows, 1);
  restore_region(con, g, saved);
  con.exit_with_code(0);
}

}  // namespace veltis

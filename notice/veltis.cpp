#include "notice/veltis.h"

#include <string>

#include "code_pages/recoding.h"
#include "notice/notice_box.h"
#include "notice/notice_geometry.h"
#include "notice/notice_lines.h"
#include "text_rules/linux_option.h"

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

constexpr std::string_view kHelp =
    "VELTIS " QUORAL_VERSION
    " - a one-screen notice that waits for Enter\n"
    "\n"
    "Usage:  VELTIS [/0TITLE[/]]\n"
    "Clears the screen to white on blue and draws a box in its middle: a title,\n"
    "a rule, three lines of fixed demo text and the prompt \"Press Enter\". When\n"
    "Enter ends a typed line, it puts back what the box covered and ends with 0.\n"
    "\n"
    "  /0TITLE    the title in place of the demo's, up to the next \"/\"\n"
    "  --help     show this text and end (also -h)\n"
    "  --version  show the version and end\n"
    "Other text on the command line is ignored. See VELTIS(1).\n";

constexpr std::string_view kVersion = "VELTIS " QUORAL_VERSION "\n";

// --help and --version, on standard output and never through the screen.
void answer_linux_option(console::Console& con, std::string_view command_line) {
  const std::optional<text::LinuxOption> option = text::linux_option(command_line);
  if (!option) return;
  con.report_output(*option == text::LinuxOption::kHelp ? kHelp : kVersion);
  con.exit_with_code(0);
}

}  // namespace

void run(console::Console& con, std::string_view command_line) {
  answer_linux_option(con, command_line);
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

#pragma once
// A child's output on the screen as it comes, as a terminal shows it: its
// UTF-8 as the glyphs of the code page ("?" where the page has none), its
// line feeds also returning. Only the screen keeps it: a child that writes
// without end costs no more memory than one that writes a line.

#include <string>
#include <string_view>

#include "code_pages/code_page.h"
#include "console/screen/screen.h"

namespace snap {

class ChildOutput {
 public:
  ChildOutput(console::Screen& screen, const code_pages::CodePage& page)
      : screen_(screen), page_(page) {}

  // The bytes of one read; a character cut at their end waits for its rest.
  void show(std::string_view bytes);
  // At the child's end: a character left cut short shows as "?".
  void finish();

 private:
  void show_whole(std::string_view text);

  console::Screen& screen_;
  code_pages::CodePage page_;
  std::string cut_;  // the first bytes of a character whose rest has not come
};

}  // namespace snap

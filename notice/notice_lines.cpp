/*
 * Builds the lines that the box shows and is measured by. A title from the command line replaces
 * the default even when it is empty; only a missing option keeps the default.
 */
#include "notice/notice_lines.h"

#include "notice/title_option.h"

namespace veltis {

NoticeLines default_lines() {
  return NoticeLines{{
      "Valtrine Mendrova Simulations Demo",
      "---------------------------------",
      "This demo illustrates the Mendrova Simulations",
      "Module. This module is an add-on for your current",
      "Mendrova Data Analysis program.",
      " ",
      "Press Enter",
  }};
}

NoticeLines notice_lines(std::string_view command_line) {
  NoticeLines lines = default_lines();
  if (auto title = title_from_command_line(command_line)) lines.line(kTitleLine) = *title;
  return lines;
}

}  // namespace veltis

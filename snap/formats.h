#pragma once
// The ways a snapshot is written out. Each takes the frames to show, in
// order; headed puts each frame's heading above it (a storyboard).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen/colour.h"
#include "snap/snapshot_run.h"

namespace snap {

enum class Format { kText, kAnsi, kSvg, kHtml };

// The format of a --format name; none for a name that is no format.
std::optional<Format> format_named(std::string_view name);

// text_format.cpp: 25 lines of UTF-8 glyphs a frame; trim drops each line's
// trailing blanks.
std::string text_format(const std::vector<Frame>& frames, bool headed, bool trim);
// ansi_format.cpp: the glyphs in their colours, in SGR sequences as the
// terminal's renderer sends them in mode; a line a row.
std::string ansi_format(const std::vector<Frame>& frames, bool headed, console::ColourMode mode);
// svg_format.cpp: one picture, frames one below the other.
std::string svg_format(const std::vector<Frame>& frames, bool headed);
// html_format.cpp: one page, a preformatted block a frame.
std::string html_format(const std::vector<Frame>& frames, bool headed);

}  // namespace snap

// The SVG and HTML formats as a real browser shows them: Chromium, headless,
// takes a screenshot, and a few cells of the demo's first screen must show
// the VGA palette's colours: the blue screen, the box's white frame, the
// black shadow. Skipped where Chromium is not installed.
#include <gtest/gtest.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "snap_program.h"

namespace snap_test {
namespace {

struct Rgb {
  int r, g, b;
  friend bool operator==(Rgb, Rgb) = default;
};

constexpr Rgb kBlue{0x00, 0x00, 0xAA}, kBrightWhite{0xFF, 0xFF, 0xFF}, kBlack{0, 0, 0};

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // three bytes a pixel, row by row
  Rgb at(int x, int y) const {
    const size_t i =
        3 * (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x));
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

std::optional<Picture> read_png(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  Picture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) return std::nullopt;
  return picture;
}

// The browser on the path, if any.
std::optional<std::string> chromium() {
  for (const char* name : {"chromium", "chromium-browser"}) {
    const std::string probe = std::string("command -v ") + name + " >/dev/null 2>&1";
    if (std::system(probe.c_str()) == 0) return std::string(name);
  }
  return std::nullopt;
}

// A screenshot of the page at url, in a window of the page's size; a
// profile of its own in dir, so that nothing of the user's is touched.
bool screenshot(const std::string& browser, const std::string& url, int width, int height,
                const std::filesystem::path& dir, const std::string& png) {
  std::vector<std::string> args = {
      "timeout",
      "90",
      browser,
      "--headless",
      "--no-sandbox",
      "--disable-gpu",
      "--hide-scrollbars",
      "--force-device-scale-factor=1",
      "--user-data-dir=" + (dir / "profile").string(),
      "--window-size=" + std::to_string(width) + "," + std::to_string(height),
      "--screenshot=" + png,
      url};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const bool started = posix_spawnp(&pid, "timeout", &files, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&files);
  int status = 0;
  if (started) waitpid(pid, &status, 0);
  return started && std::filesystem::exists(png);
}

struct Place {
  int row, col;  // 1-based
};

// The first cell of the text snapshot that holds the glyph.
std::optional<Place> find_glyph(const std::string& text, std::string_view glyph) {
  std::istringstream lines(text);
  int row = 0;
  for (std::string line; std::getline(lines, line);) {
    ++row;
    const size_t at = line.find(glyph);
    if (at == std::string::npos) continue;
    int col = 1;  // count the characters before it
    for (size_t i = 0; i < at; ++i) col += (static_cast<uint8_t>(line[i]) & 0xC0) != 0x80;
    return Place{row, col};
  }
  return std::nullopt;
}

// Where a format puts its cells in the page: 10 x 19 pixels from the origin.
struct Layout {
  std::string format;
  std::string extension;
  int left, top;      // the first cell's corner
  int width, height;  // the window
};

// Whether some pixel of the cell is within a few steps of the colour.
bool cell_shows(const Picture& p, const Layout& l, Place cell, Rgb colour) {
  const int x0 = l.left + (cell.col - 1) * 10, y0 = l.top + (cell.row - 1) * 19;
  for (int y = y0; y < y0 + 19; ++y)
    for (int x = x0; x < x0 + 10; ++x) {
      const Rgb c = p.at(x, y);
      if (std::abs(c.r - colour.r) < 12 && std::abs(c.g - colour.g) < 12 &&
          std::abs(c.b - colour.b) < 12)
        return true;
    }
  return false;
}

Rgb cell_centre(const Picture& p, const Layout& l, Place cell) {
  return p.at(l.left + (cell.col - 1) * 10 + 5, l.top + (cell.row - 1) * 19 + 9);
}

TEST(Browser, ShowsTheDemoInTheVgaPalette) {
  const std::optional<std::string> browser = chromium();
  if (!browser)
    GTEST_SKIP() << "chromium is not installed: the pictures are not checked in a browser";
  const SnapRun text = run_snap({"QUORAL.INI"});
  const std::optional<Place> corner = find_glyph(text.output, "┌");
  const std::optional<Place> shadow = find_glyph(text.output, "█");
  ASSERT_TRUE(corner && shadow) << text.output;
  const Place frame{corner->row, corner->col + 1};  // a cell of the frame's top line

  const test_support::ScratchDirectory dir("quoral-snap-browser");
  const Layout kLayouts[] = {
      {"svg", "svg", 0, 0, 800, 475},
      {"html", "html", 8, 8, 816, 491},  // the page's padding around the screen
  };
  for (const Layout& l : kLayouts) {
    SCOPED_TRACE(l.format);
    const std::filesystem::path page = dir.path() / ("demo." + l.extension);
    std::ofstream(page, std::ios::binary) << run_snap({"--format", l.format, "QUORAL.INI"}).output;
    const std::string png = (dir.path() / (l.format + ".png")).string();
    ASSERT_TRUE(
        screenshot(*browser, "file://" + page.string(), l.width, l.height, dir.path(), png));
    const std::optional<Picture> picture = read_png(png);
    ASSERT_TRUE(picture);
    EXPECT_EQ(cell_centre(*picture, l, {1, 1}), kBlue);
    EXPECT_EQ(cell_centre(*picture, l, {25, 80}), kBlue);
    EXPECT_TRUE(cell_shows(*picture, l, frame, kBrightWhite));
    EXPECT_TRUE(cell_shows(*picture, l, frame, kBlue));  // a line, not a filled cell
    EXPECT_EQ(cell_centre(*picture, l, *shadow), kBlack);
  }
}

}  // namespace
}  // namespace snap_test

#pragma once
// What the program tests share: a scratch directory of command files for each
// test, QUORAL and VELTIS launched in it, and checks of what the screen shows
// in the PC's colours as the terminal's palette indexes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "harness/pty_terminal.h"
#include "support/scratch_directory.h"

namespace e2e {

inline const std::string kQuoral = BIN_DIR "/QUORAL";
inline const std::string kVeltis = BIN_DIR "/VELTIS";

// PC colours as the terminal's palette indexes: blue 1 is ANSI 4, cyan 3 is
// ANSI 6, the bright colours are 8 to 15 on both.
inline constexpr int kBlack = 0, kBlue = 4, kCyan = 6, kGrey = 7, kBrightWhite = 15;

struct Look {
  int fg;  // palette index of the foreground
  int bg;  // palette index of the background
  friend bool operator==(Look, Look) = default;
};
inline std::ostream& operator<<(std::ostream& out, Look look) {
  return out << "fg " << look.fg << " on bg " << look.bg;
}

inline constexpr Look kText{kBrightWhite, kBlue};       // attribute 31
inline constexpr Look kNoticeBox{kBrightWhite, kCyan};  // attribute 63
inline constexpr Look kMenuShadow{kBlack, kGrey};       // attribute 112
inline constexpr Look kNoticeShadow{kGrey, kBlack};     // attribute 7
inline constexpr Look kTerminalDefault{-1, -1};         // the terminal's own colours: erased

inline Look look_of(const Cell& cell) {
  return {cell.fg.index, cell.bg.index};
}

// The first place where a row differs from the glyphs and look expected from
// column first on, or "" when all of them match.
inline std::string row_mismatch(const PtyTerminal& term, int row, int first,
                                std::u32string_view glyphs, Look look) {
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const int col = first + static_cast<int>(i);
    const Cell cell = term.cell(row, col);
    if (cell.glyph != glyphs[i] || look_of(cell) != look) {
      std::ostringstream why;
      why << "(" << row << "," << col << "): U+" << std::hex << static_cast<uint32_t>(cell.glyph)
          << std::dec << " " << look_of(cell) << ", expected U+" << std::hex
          << static_cast<uint32_t>(glyphs[i]) << std::dec << " " << look;
      return why.str();
    }
  }
  return "";
}

// Every cell of the 80 x 25 screen is a blank in that look.
inline std::string blank_screen_mismatch(const PtyTerminal& term, Look look) {
  for (int row = 1; row <= 25; ++row) {
    const std::string why = row_mismatch(term, row, 1, std::u32string(80, U' '), look);
    if (!why.empty()) return why;
  }
  return "";
}

// Each test's own directory for its command files, removed after it.
class ProgramFiles : public ::testing::Test {
 protected:
  // A command file of these lines, each ended by CR LF as on the PC.
  std::string write_lines(const std::string& name, std::initializer_list<std::string_view> lines) {
    std::string bytes;
    for (std::string_view line : lines) (bytes += line) += "\r\n";
    return write_bytes(name, bytes);
  }
  std::string write_bytes(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  std::string read(const std::string& name) const {
    return test_support::file_contents(dir_ / name);
  }

  // QUORAL on a command file of this directory, run in it.
  Launch quoral(const std::string& file, Launch base = {}) const {
    base.argv = {kQuoral};
    if (!file.empty()) base.argv.push_back(file);
    base.cwd = dir_.string();
    return base;
  }

  test_support::ScratchDirectory scratch_{"quoral-e2e"};
  std::filesystem::path dir_ = scratch_.path();  // a test may point it at a subdirectory
};

}  // namespace e2e

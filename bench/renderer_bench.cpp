// The cost of a frame in the cases a program meets most: the whole screen
// repainted, one cell changed, nothing changed, and a screenful of stream
// output scrolling through.

#include <benchmark/benchmark.h>

#include <string>

#include "console/screen/renderer.h"
#include "console/screen/screen.h"

namespace console {
namespace {

// A renderer whose record holds a cleared screen, as after the first frame.
struct Painted {
  explicit Painted(bool bce = false)
      : renderer(TerminalTraits{.colour = ColourMode::kAnsi16, .back_colour_erase = bce}) {
    screen.clear();
    renderer.frame(screen);
  }
  Screen screen;
  Renderer renderer;
};

void report_bytes(benchmark::State& state, size_t bytes) {
  state.counters["bytes/frame"] = static_cast<double>(bytes);
}

// Every cell written in a new attribute, as a clear of the screen in
// attribute 31 does; two attributes in turn so that every frame repaints.
// With back-colour erase the frame is one erase.
void full_screen_frames(benchmark::State& state, bool bce) {
  Painted p(bce);
  const std::string blanks(kCells, ' ');
  uint8_t attrs[] = {0x1F, 0x71};
  size_t bytes = 0, turn = 0;
  for (auto _ : state) {
    p.screen.write_at(blanks, 1, 1, attrs[turn++ % 2]);
    std::string out = p.renderer.frame(p.screen);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  report_bytes(state, bytes);
}
void BM_FullScreenPaint(benchmark::State& state) {
  full_screen_frames(state, false);
}
BENCHMARK(BM_FullScreenPaint);
void BM_FullScreenErase(benchmark::State& state) {
  full_screen_frames(state, true);
}
BENCHMARK(BM_FullScreenErase);

void BM_OneCellChanged(benchmark::State& state) {
  Painted p;
  const char* glyphs[] = {"A", "B"};
  size_t bytes = 0, turn = 0;
  for (auto _ : state) {
    p.screen.write_at(glyphs[turn++ % 2], 12, 40, 0x1F);
    std::string out = p.renderer.frame(p.screen);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  report_bytes(state, bytes);
}
BENCHMARK(BM_OneCellChanged);

void BM_NothingChanged(benchmark::State& state) {
  Painted p;
  size_t bytes = 0;
  for (auto _ : state) {
    std::string out = p.renderer.frame(p.screen);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  report_bytes(state, bytes);
}
BENCHMARK(BM_NothingChanged);

// Twenty-five lines of text through the teletype from the bottom row, so
// that every line scrolls, then the frame that shows them.
void BM_TeletypeScreenful(benchmark::State& state) {
  Painted p;
  std::string text;
  for (int line = 0; line < kRows; ++line)
    text += "The quick brown fox jumps over the lazy dog, line " + std::to_string(line) + "\r\n";
  p.screen.locate(kRows, 1);
  size_t bytes = 0;
  for (auto _ : state) {
    p.screen.teletype(text);
    std::string out = p.renderer.frame(p.screen);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  report_bytes(state, bytes);
}
BENCHMARK(BM_TeletypeScreenful);

// The frame that puts a prompt on row 25 and the cursor behind it, over a
// cleared blue screen: on an 80 x 24 terminal it moves the window down one
// row (a scroll and the row that came into view); on 80 x 25 the same frame
// paints the prompt alone (two prompts in turn, so that each frame has one
// to paint). Each iteration times that frame and the one that
// takes the cursor back to row 1 (on 80 x 24 the window's move back), and
// the bytes are the first frame's.
void window_move(benchmark::State& state, int rows) {
  Screen screen;
  Renderer renderer(TerminalTraits{.colour = ColourMode::kAnsi16, .back_colour_erase = true});
  renderer.set_terminal_size(rows, kCols);
  renderer.forget();
  screen.write_at(std::string(kCells, ' '), 1, 1, 0x1F);
  screen.locate(1, 1);
  renderer.frame(screen);
  size_t bytes = 0, turn = 0;
  const char* const prompts[] = {"Enter Choice:", "Enter Option:"};
  for (auto _ : state) {
    screen.write_at(prompts[turn++ % 2], 25, 1, 0x1F);
    screen.locate(25, 15);
    std::string out = renderer.frame(screen);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
    screen.locate(1, 1);
    benchmark::DoNotOptimize(renderer.frame(screen));
  }
  report_bytes(state, bytes);
}
void BM_WindowMovesOneRowOn80x24(benchmark::State& state) {
  window_move(state, 24);
}
BENCHMARK(BM_WindowMovesOneRowOn80x24);
void BM_SameFrameOn80x25(benchmark::State& state) {
  window_move(state, 25);
}
BENCHMARK(BM_SameFrameOn80x25);

}  // namespace
}  // namespace console

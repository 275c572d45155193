// The hot pieces below the renderer: write-at and the teletype on the cell
// model, the key decoder, the line reader, and QUORAL's label search.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "console/keys/key_decoder.h"
#include "console/screen/screen.h"
#include "console/test_console.h"
#include "interpreter/labels.h"

namespace console {
namespace {

// A menu's worth of write-at: a framed row of 30 cells, 25 times.
void BM_WriteAt(benchmark::State& state) {
  Screen screen;
  const std::string row = "\xDA" + std::string(28, '\xC4') + "\xBF";
  for (auto _ : state) {
    for (int r = 1; r <= kRows; ++r) screen.write_at(row, r, 25, 0x1F);
    screen.take_changes();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kRows * static_cast<int64_t>(row.size()));
}
BENCHMARK(BM_WriteAt);

// Stream output through the teletype: printable runs, CR LF and the scroll
// at the bottom row, a TAB now and then.
void BM_Teletype(benchmark::State& state) {
  Screen screen;
  screen.locate(kRows, 1);
  std::string text;
  for (int i = 0; i < 100; ++i) text += "Item\t" + std::to_string(i) + " of the listing\r\n";
  for (auto _ : state) {
    screen.teletype(text);
    screen.take_changes();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Teletype);

// Typed text mixed with arrow keys, function keys and Alt+letter, fed in
// pieces as reads deliver them.
void BM_KeyDecoder(benchmark::State& state) {
  std::string input;
  for (int i = 0; i < 50; ++i) input += "abc\x1b[A\x1b[1;5B\x1bOP\x1bx\xc3\xa9\r";
  int64_t keys = 0;
  for (auto _ : state) {
    KeyDecoder decoder;
    for (size_t at = 0; at < input.size(); at += 7) decoder.feed(input.substr(at, 7), 0);
    while (decoder.next(0) != 0) ++keys;
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(input.size()));
  state.counters["keys"] =
      benchmark::Counter(static_cast<double>(keys), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_KeyDecoder);

// A line of 100 characters with a few Backspaces, read with its echo.
void BM_LineReader(benchmark::State& state) {
  std::string typed;
  for (int i = 0; i < 100; ++i) typed += static_cast<char>('a' + i % 26);
  typed += "\b\b\bxyz\r";
  for (auto _ : state) {
    TestConsole con;
    con.type(typed);
    std::string line;
    con.run([&](Console& c) { line = c.keyboard_line_input(); });
    benchmark::DoNotOptimize(line);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(typed.size()));
}
BENCHMARK(BM_LineReader);

// A backward search from line 1 to the last of n label lines: the time per
// line passed stays the same as n grows (the fitted complexity is O(N)).
void BM_LabelSearch(benchmark::State& state) {
  const auto lines = static_cast<int>(state.range(0));
  quoral::LineTable table;
  for (int i = 1; i < lines; ++i) table.push_back(".LABEL:L" + std::to_string(i));
  table.push_back(".LABEL:LAST");
  const std::string target = "LAST";
  for (auto _ : state) {
    std::optional<int32_t> after = quoral::label_search(table, target, 1);
    benchmark::DoNotOptimize(after);
  }
  state.SetComplexityN(lines);
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_LabelSearch)->RangeMultiplier(4)->Range(256, 16384)->Complexity(benchmark::oN);

}  // namespace
}  // namespace console

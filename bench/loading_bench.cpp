// Loading a command file: 100,000 lines read byte for byte, against the same
// lines in UTF-8, which are converted to the code page before the cut; as
// the loader does it, from the buffer that the read fills.

#include <benchmark/benchmark.h>

#include <string>

#include "code_pages/code_page.h"
#include "interpreter/loading/command_file_cutting.h"
#include "interpreter/loading/command_file_text.h"

namespace quoral {
namespace {

constexpr int kLines = 100000;

// A line of German text, a tenth of its characters outside ASCII.
std::string lines_of(const std::string& text) {
  std::string file;
  for (int i = 1; i <= kLines; ++i) file += "Zeile " + std::to_string(i) + ": " + text + "\r\n";
  return file;
}

const std::string kInBytes = lines_of(
    "Gr\x81\xE1"
    "e aus K\x94ln, sch\x94ne Stra\xE1"
    "e");
const std::string kInUtf8 = lines_of(
    "Gr\xC3\xBC\xC3\x9F"
    "e aus K\xC3\xB6ln, sch\xC3\xB6ne Stra\xC3\x9F"
    "e");

void load(benchmark::State& state, const std::string& file) {
  const code_pages::CodePage page = code_pages::standard();
  for (auto _ : state) {
    ByteBuffer bytes;  // as the read fills it
    bytes.append(file);
    const bool utf8 = read_command_file_text(bytes, page);
    CutFile cut = cut_into_entries(LineTable(std::move(bytes)), false);
    benchmark::DoNotOptimize(utf8);
    benchmark::DoNotOptimize(cut);
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_LoadBytes(benchmark::State& state) {
  load(state, kInBytes);
}
BENCHMARK(BM_LoadBytes)->Unit(benchmark::kMillisecond);

void BM_LoadUtf8(benchmark::State& state) {
  load(state, kInUtf8);
}
BENCHMARK(BM_LoadUtf8)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quoral

// The key decoder: bytes and the times they come in, key codes out.
//
// The input is a series of records: one byte of milliseconds to wait (0 to
// 255), one byte of length n, then n bytes that the terminal sends at that
// moment; a record cut short by the end of the input takes what is left.
// The first byte of the input, before the records, is the terminal's erase
// byte. The terminal's signal characters are Ctrl+C and Ctrl+Z, as the
// kitty keyboard protocol's key forms type them. Besides the sanitizers,
// four properties are checked: every code is a character (1 to 255) or an
// extended key (-1 to -255), a signal taken in its place; the held bytes
// settle within the Esc wait; feeding the bytes of each record one at a
// time gives the same keys as feeding the record whole; and decoding costs
// linear time: however the bytes come, each is looked at no more than a
// fixed number of times (a held sequence is looked at again with each byte
// that comes, and none is held longer than the longest sequence).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "console/keys/key_decoder.h"

namespace {

// Each byte is looked at when it comes, then again while it is held, at
// most once for each of the longest sequence's other bytes, and once more
// when the held bytes settle.
constexpr uint64_t kStepsPerByte = console::KeyDecoder::kMaxSequenceBytes + 2;

struct Record {
  int64_t at_ms;           // when the bytes come
  std::string_view bytes;  // what the terminal sends then
};

std::vector<Record> records(std::string_view input) {
  std::vector<Record> out;
  int64_t now = 0;
  size_t i = 0;
  while (i + 2 <= input.size()) {
    now += static_cast<uint8_t>(input[i]);
    size_t length = static_cast<uint8_t>(input[i + 1]);
    i += 2;
    out.push_back({now, input.substr(i, length)});
    i += out.back().bytes.size();
  }
  return out;
}

// A signal stands in the keys as a code no key has, so that the two ways of
// feeding must agree on where it came too.
constexpr int kSignalMark = 1000;

void take_keys(console::KeyDecoder& decoder, int64_t now, std::vector<int>& keys) {
  if (const auto signal = decoder.take_signal(); signal != console::KeyDecoder::Signal::kNone)
    keys.push_back(kSignalMark + static_cast<int>(signal));
  while (console::KeyCode key = decoder.next(now)) {
    if (key > 255 || key < -255) abort();
    keys.push_back(key);
  }
}

// All the keys of the records, each record fed whole or byte by byte.
std::vector<int> decode(uint8_t erase, const std::vector<Record>& input, bool bytewise) {
  console::KeyDecoder decoder;
  decoder.set_erase_byte(erase);
  decoder.set_signal_bytes(3, 0, 26);
  std::vector<int> keys;
  int64_t now = 0;
  uint64_t fed = 0;
  for (const Record& r : input) {
    now = r.at_ms;
    fed += r.bytes.size();
    if (bytewise) {
      for (size_t i = 0; i < r.bytes.size(); ++i) decoder.feed(r.bytes.substr(i, 1), now);
    } else {
      decoder.feed(r.bytes, now);
    }
    take_keys(decoder, now, keys);
    int wait = decoder.ms_until_settled(now);
    if (wait < -1 || wait > console::KeyDecoder::kEscWaitMs) abort();
  }
  now += console::KeyDecoder::kEscWaitMs;
  take_keys(decoder, now, keys);
  if (decoder.ms_until_settled(now) != -1) abort();  // nothing is held for ever
  if (decoder.bytes_examined() > kStepsPerByte * fed) abort();
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<Record> rs = records(input.substr(1));
  uint8_t erase = data[0];
  if (decode(erase, rs, false) != decode(erase, rs, true)) abort();
  return 0;
}

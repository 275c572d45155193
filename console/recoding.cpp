#include "console/recoding.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "console/letter_blocks.h"
#include "console/utf8.h"

namespace console {

namespace {

// The position of the first byte that is not ASCII in the eight bytes of
// word, in memory order.
size_t first_high_byte(uint64_t high) {
  if constexpr (std::endian::native == std::endian::little)
    return static_cast<size_t>(std::countr_zero(high)) / 8;
  else
    return static_cast<size_t>(std::countl_zero(high)) / 8;
}

// Copies the run of ASCII at in to out, which stands at in or before it,
// eight bytes at a time where a whole word overwrites no byte yet to be
// read: in its own place, or eight bytes or more behind.
void copy_ascii(const char*& in, const char* end, char*& out) {
  while (end - in >= 8) {
    uint64_t word;
    std::memcpy(&word, in, sizeof word);
    const uint64_t high = word & 0x8080808080808080u;
    const size_t ascii = high == 0 ? 8 : first_high_byte(high);
    const ptrdiff_t behind = in - out;
    if (behind == 0 || behind >= 8) {
      std::memcpy(out, &word, sizeof word);
    } else {
      for (size_t i = 0; i < ascii; ++i) out[i] = in[i];
    }
    out += ascii, in += ascii;
    if (ascii < 8) return;
  }
  while (in < end && static_cast<unsigned char>(*in) < 0x80) *out++ = *in++;
}

// The byte that the two bytes at `at` give where they are a letter of two
// bytes that is its byte's own, the commonest case; else 0.
uint8_t own_two_byte(const char* at, const CodePage& page) {
  const char32_t ch = utf8::two_byte_character(static_cast<unsigned char>(at[0]),
                                               static_cast<unsigned char>(at[1]));
  return ch == 0 ? 0 : page.own_byte(ch);
}

// How many bytes of buffer[0, size) come before its first byte outside
// ASCII: 32 bytes a time while none is there, then one by one.
size_t ascii_prefix(const char* buffer, size_t size) {
  constexpr uint64_t kHigh = 0x8080808080808080u;
  size_t at = 0;
  for (; size - at >= 32; at += 32) {
    uint64_t w[4];
    std::memcpy(w, buffer + at, sizeof w);
    if (((w[0] | w[1] | w[2] | w[3]) & kHigh) != 0) break;
  }
  while (at < size && static_cast<unsigned char>(buffer[at]) < 0x80) ++at;
  return at;
}

// Whether the byte for ch gives ch back: then the UTF-8 it replaced can be
// written again from it.
bool reversible(const CodePage& page, char32_t ch, int code) {
  return code >= 0x80 && page.to_unicode(static_cast<uint8_t>(code)) == ch;
}

// Puts back the UTF-8 of buffer[0, original) from the bytes buffer[0, made)
// that its conversion gave, all of them reversible: from the end down, as
// the UTF-8 is the longer.
void undo(char* buffer, size_t made, size_t original, const CodePage& page) {
  size_t at = original;
  for (size_t i = made; i-- > 0;) {
    const auto byte = static_cast<unsigned char>(buffer[i]);
    std::string ch;
    utf8::append(ch, byte < 0x80 ? byte : page.to_unicode(byte));
    at -= ch.size();
    std::memcpy(buffer + at, ch.data(), ch.size());
  }
}

}  // namespace

std::string to_code_page(std::string_view utf8_text, const CodePage& page) {
  std::string bytes(utf8_text);
  to_code_page_in_place(bytes, page);
  return bytes;
}

void to_code_page_in_place(std::string& text, const CodePage& page) {
  text.resize(to_code_page_in_place(text.data(), text.size(), 0, page));
}

size_t to_code_page_in_place(char* buffer, size_t size, size_t from, const CodePage& page) {
  GrowingConversion conversion(page, from, true);
  return *conversion.finish(buffer, size);
}

std::optional<size_t> to_code_page_in_place_if_utf8(char* buffer, size_t size,
                                                    const CodePage& page) {
  GrowingConversion conversion(page, 0, false);
  return conversion.finish(buffer, size);
}

GrowingConversion::GrowingConversion(const CodePage& page, size_t from, bool known_utf8)
    : page_(page), in_(from), strict_(!known_utf8), checked_(known_utf8), begun_(known_utf8) {}

void GrowingConversion::advance(char* buffer, size_t size) {
  if (!failed_ && !waiting_) step(buffer, size, false);
}

std::optional<size_t> GrowingConversion::finish(char* buffer, size_t size) {
  waiting_ = false;
  if (!failed_) step(buffer, size, true);
  if (failed_ || (strict_ && !multibyte_)) return std::nullopt;  // not UTF-8, or ASCII alone
  return out_;
}

// Text yet to be shown UTF-8 is only read until its first byte outside
// ASCII: a file of ASCII alone, the commonest, costs one read of its bytes
// and no write back. Then the conversion, which never passes the byte being
// read, goes as far as the bytes allow: all of them once they are whole, or
// up to a character that the next bytes may finish. Until it has seen that
// the rest is valid it writes only bytes that give their character back,
// and waits for the whole text at the first that does not; at a byte that
// begins no valid character it puts back what it converted.
void GrowingConversion::step(char* buffer, size_t size, bool whole) {
  if (!begun_) {
    in_ += ascii_prefix(buffer + in_, size - in_);
    out_ = start_ = in_;
    if (in_ == size) return;
    begun_ = true;
  }
  const std::string_view all(buffer, size);
  const char* in = buffer + in_;
  const char* const limit = whole ? buffer + size : buffer + std::max(size, size_t{3}) - 3;
  char* out = buffer + out_;
  // The blocks stop at one that holds anything else: they are tried again
  // past it, so that text dense in such characters (box drawing) does not
  // try a block at each one.
  const char* blocks_from = in;
  while (in < limit) {
    if (in >= blocks_from) {
      convert_letter_blocks(in, limit, out, page_, multibyte_);
      blocks_from = in + kLetterBlock;
    }
    copy_ascii(in, limit, out);
    if (in >= limit) break;
    if (const uint8_t own = all.end() - in > 1 ? own_two_byte(in, page_) : 0; own != 0) {
      *out++ = static_cast<char>(own), in += 2, multibyte_ = true;
      continue;
    }
    const auto at = static_cast<size_t>(in - buffer);
    const utf8::Decoded d = utf8::decode(all, at);
    const int code = d.ch == utf8::kInvalid ? -1 : page_.from_unicode(d.ch);
    if (!checked_ && (d.ch == utf8::kInvalid || !reversible(page_, d.ch, code))) {
      if (d.ch != utf8::kInvalid && !whole) {
        waiting_ = true;  // for the rest, to see whether it is valid
        break;
      }
      if (d.ch == utf8::kInvalid || !utf8::is_valid(all.substr(at))) {
        undo(buffer + start_, static_cast<size_t>(out - buffer) - start_, at - start_, page_);
        failed_ = true;
        return;
      }
      checked_ = true;
    }
    multibyte_ = true;
    *out++ = code < 0 ? '?' : static_cast<char>(code);
    in += d.length;
  }
  in_ = static_cast<size_t>(in - buffer);
  out_ = static_cast<size_t>(out - buffer);
}

std::string to_utf8(std::string_view bytes, const CodePage& page) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    const char32_t ch = byte < 0x80 ? byte : page.to_unicode(byte);
    utf8::append(out, ch == 0xFFFD && byte >= 0x80 ? U'?' : ch);
  }
  return out;
}

std::string keystrokes_to_utf8(std::string_view keystrokes, const CodePage& page) {
  std::string out;
  size_t at = 0;
  while (at < keystrokes.size()) {
    const size_t zero = std::min(keystrokes.find('\0', at), keystrokes.size());
    out += to_utf8(keystrokes.substr(at, zero - at), page);
    out.append(keystrokes.substr(zero, 2));  // the 0 and the extended code
    at = std::min(zero + 2, keystrokes.size());
  }
  return out;
}

std::u32string unshowable(std::string_view utf8_text, const CodePage& page) {
  std::u32string missing;
  size_t at = 0;
  while (at < utf8_text.size()) {
    const utf8::Decoded d = utf8::decode(utf8_text, at);
    if (d.ch != utf8::kInvalid && page.from_unicode(d.ch) < 0 &&
        missing.find(d.ch) == std::u32string::npos)
      missing.push_back(d.ch);
    at += d.length;
  }
  return missing;
}

std::string from_linux(std::string_view text, const CodePage& page) {
  return utf8::is_utf8_text(text) ? to_code_page(text, page) : std::string(text);
}

}  // namespace console

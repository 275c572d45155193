#include "code_pages/recoding.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "code_pages/utf8.h"

namespace code_pages {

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

// Copies the run of ASCII at in[at] to out[made], which has room for all of
// in, eight bytes at a time: a whole word is written even where the run
// ends inside it, as what follows the run is written over it next.
void copy_ascii_run(std::string_view in, size_t& at, char* out, size_t& made) {
  while (in.size() - at >= 8) {
    uint64_t word;
    std::memcpy(&word, in.data() + at, sizeof word);
    std::memcpy(out + made, &word, sizeof word);
    const uint64_t high = word & 0x8080808080808080u;
    const size_t ascii = high == 0 ? 8 : first_high_byte(high);
    at += ascii, made += ascii;
    if (ascii < 8) return;
  }
  while (at < in.size() && static_cast<unsigned char>(in[at]) < 0x80) out[made++] = in[at++];
}

// The byte that the two bytes at `at` give where they are a letter of two
// bytes that is its byte's own, the commonest case; else 0.
uint8_t own_two_byte(const char* at, const CodePage& page) {
  const char32_t ch = utf8::two_byte_character(static_cast<unsigned char>(at[0]),
                                               static_cast<unsigned char>(at[1]));
  return ch == 0 ? 0 : page.own_byte(ch);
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

// ASCII runs go a word at a time and the commonest letters by one table
// lookup; anything else is decoded in full. The bytes written never pass
// the byte being read: a page's byte is never longer than its UTF-8.
size_t to_code_page_in_place(char* buffer, size_t size, size_t from, const CodePage& page,
                             WrittenCharacters* written) {
  const std::string_view all(buffer, size);
  const char* in = buffer + from;
  const char* const end = buffer + size;
  char* out = buffer;
  while (in < end) {
    copy_ascii(in, end, out);
    if (in >= end) break;
    if (const uint8_t own = end - in > 1 ? own_two_byte(in, page) : 0; own != 0) {
      *out++ = static_cast<char>(own), in += 2;
      continue;
    }
    const utf8::Decoded d = utf8::decode(all, static_cast<size_t>(in - buffer));
    const int code = d.ch == utf8::kInvalid ? -1 : page.from_unicode(d.ch);
    const bool kept =
        code < 0 ? d.ch != utf8::kInvalid : is_control_byte(static_cast<uint8_t>(code));
    if (kept && written != nullptr) written->push_back({static_cast<uint64_t>(out - buffer), d.ch});
    *out++ = code < 0 ? '?' : static_cast<char>(code);
    in += d.length;
  }
  return static_cast<size_t>(out - buffer);
}

std::optional<size_t> to_code_page_in_place_if_utf8(char* buffer, size_t size, const CodePage& page,
                                                    WrittenCharacters* written) {
  if (!utf8::is_utf8_text(std::string_view(buffer, size))) return std::nullopt;
  return to_code_page_in_place(buffer, size, 0, page, written);
}

std::optional<size_t> to_code_page_if_utf8(std::string_view in, char* out, const CodePage& page,
                                           WrittenCharacters* written) {
  size_t at = 0, made = 0;
  bool multibyte = false;
  while (at < in.size()) {
    copy_ascii_run(in, at, out, made);
    if (at == in.size()) break;
    multibyte = true;
    if (const uint8_t own = in.size() - at > 1 ? own_two_byte(in.data() + at, page) : 0) {
      out[made++] = static_cast<char>(own), at += 2;
      continue;
    }
    const utf8::Decoded d = utf8::decode(in, at);
    if (d.ch == utf8::kInvalid) return std::nullopt;
    const int code = page.from_unicode(d.ch);
    const bool kept = code < 0 || is_control_byte(static_cast<uint8_t>(code));
    if (kept && written != nullptr) written->push_back({made, d.ch});
    out[made++] = code < 0 ? '?' : static_cast<char>(code);
    at += d.length;
  }
  if (!multibyte) return std::nullopt;
  return made;
}

std::string to_utf8(std::string_view bytes, const CodePage& page,
                    std::span<const WrittenCharacter> written) {
  std::string out;
  out.reserve(bytes.size());
  auto next = written.begin();
  for (size_t at = 0; at < bytes.size(); ++at) {
    while (next != written.end() && next->at < at) ++next;
    if (next != written.end() && next->at == at) {
      utf8::append(out, static_cast<char32_t>(next->ch));
      continue;
    }
    const auto byte = static_cast<unsigned char>(bytes[at]);
    const char32_t ch = byte < 0x80 ? byte : page.to_unicode(byte);
    utf8::append(out, ch == 0xFFFD && byte >= 0x80 ? U'?' : ch);
  }
  return out;
}

WrittenCharacters written_within(std::span<const WrittenCharacter> written, size_t start,
                                 size_t length) {
  WrittenCharacters within;
  const auto first =
      std::lower_bound(written.begin(), written.end(), start,
                       [](const WrittenCharacter& m, size_t at) { return m.at < at; });
  for (auto m = first; m != written.end() && m->at - start < length; ++m)
    within.push_back({m->at - start, m->ch});
  return within;
}

std::string keystrokes_to_utf8(std::string_view keystrokes, const CodePage& page,
                               std::span<const WrittenCharacter> written) {
  std::string out;
  size_t at = 0;
  while (at < keystrokes.size()) {
    const size_t zero = std::min(keystrokes.find('\0', at), keystrokes.size());
    out += to_utf8(keystrokes.substr(at, zero - at), page, written_within(written, at, zero - at));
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

}  // namespace code_pages

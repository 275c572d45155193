#include "console/keys/key_decoder.h"

#include <algorithm>
#include <iterator>

#include "console/keys/key_sequences.h"

// The decoder takes the held bytes one item at a time from the front: a key
// sequence, an ESC-prefixed key, a UTF-8 character or a single byte. Each
// scan_ step gives the number of bytes its item took, or 0 when the item may
// go on past the bytes held; then those bytes wait for more input, or, once
// settled, are read as what they are so far. Because a step looks only at the
// bytes of its own item, any split of the input decodes alike.

namespace console {

namespace {

constexpr uint8_t kEscByte = 0x1B;
constexpr KeyCode kAltEsc = -0x01;

// Parameter, intermediate and final bytes of a control sequence (ECMA-48 5.4).
bool is_parameter(char c) {
  return c >= 0x30 && c <= 0x3F;
}
bool is_intermediate(char c) {
  return c >= 0x20 && c <= 0x2F;
}
bool is_final(char c) {
  return c >= 0x40 && c <= 0x7E;
}

enum class Framing { kComplete, kIncomplete, kBroken };

struct Frame {
  Framing framing;  // what the bytes held make of the sequence
  size_t length;    // bytes it takes, from the '[' or 'O'; for a broken one,
                    // those before the byte that broke it
  size_t examined;  // bytes looked at to tell
};

// Where a CSI or SS3 sequence ends; s starts at its '[' or 'O'.
Frame frame_sequence(std::string_view s) {
  if (s.starts_with("[[")) {  // the Linux console's F1-F5: CSI [ and a letter
    if (s.size() < 3) return {Framing::kIncomplete, 0, s.size()};
    return is_final(s[2]) ? Frame{Framing::kComplete, 3, 3} : Frame{Framing::kBroken, 2, 3};
  }
  size_t i = 1;
  while (i < s.size() && is_parameter(s[i])) ++i;
  if (i < s.size() && s[i] == '$') return {Framing::kComplete, i + 1, i + 1};  // rxvt's Shift final
  while (i < s.size() && is_intermediate(s[i])) ++i;
  if (i == s.size()) return {Framing::kIncomplete, 0, i};
  if (is_final(s[i])) return {Framing::kComplete, i + 1, i + 1};
  return {Framing::kBroken, i, i + 1};
}

bool is_continuation(char c) {
  return (static_cast<uint8_t>(c) & 0xC0) == 0x80;
}

// The length of the UTF-8 character that lead starts, 0 for a byte that
// starts none.
size_t utf8_length(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The character that a well-formed sequence of lead and continuation bytes
// encodes, or -1 for an overlong form, a surrogate or a value past U+10FFFF.
int32_t utf8_value(std::string_view bytes) {
  static constexpr int32_t kLeadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
  static constexpr int32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  int32_t value = static_cast<uint8_t>(bytes[0]) & kLeadMask[bytes.size()];
  for (char c : bytes.substr(1)) value = (value << 6) | (static_cast<uint8_t>(c) & 0x3F);
  if (value < kShortest[bytes.size()] || value > 0x10FFFF) return -1;
  if (value >= 0xD800 && value <= 0xDFFF) return -1;
  return value;
}

}  // namespace

void KeyDecoder::set_erase_byte(uint8_t erase) {
  if (erase == 8 || erase == 127) erase_ = erase;
}

// Held bytes are not settled here, however late the new ones come: they
// were waiting when the program looked, and the program may not have run
// in the meantime. Only a look that finds nothing (next) settles them.
void KeyDecoder::feed(std::string_view bytes, int64_t now_ms) {
  if (bytes.empty()) return;
  if (overlong_ && now_ms - last_fed_ >= esc_wait_) overlong_ = false;  // it has stopped
  last_fed_ = now_ms;
  const size_t held_before = pending_.size();
  pending_ += bytes;
  const size_t taken = decode(false);
  // The wait runs from the read that brought the first of the held bytes.
  if (taken >= held_before) pending_since_ = now_ms;
}

void KeyDecoder::restart_wait(int64_t now_ms) {
  pending_since_ = now_ms;
}

KeyCode KeyDecoder::next(int64_t now_ms) {
  if (settled(now_ms)) decode(true);
  if (keys_.empty()) return 0;
  const KeyCode key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::set_esc_wait(int ms) {
  esc_wait_ = std::clamp(ms, 0, kEscWaitMaxMs);
}

int esc_wait_from(const char* escdelay, bool over_ssh) {
  const int fallback = over_ssh ? KeyDecoder::kEscWaitOverSshMs : KeyDecoder::kEscWaitMs;
  if (escdelay == nullptr || *escdelay == '\0') return fallback;
  int ms = 0;
  for (const char* p = escdelay; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return fallback;
    ms = std::min(ms * 10 + (*p - '0'), KeyDecoder::kEscWaitMaxMs + 1);  // no overflow
  }
  return std::min(ms, KeyDecoder::kEscWaitMaxMs);
}

int KeyDecoder::ms_until_settled(int64_t now_ms) const {
  if (pending_.empty()) return -1;
  const int64_t left = pending_since_ + esc_wait_ - now_ms;
  return left > 0 ? static_cast<int>(left) : 0;
}

bool KeyDecoder::settled(int64_t now_ms) const {
  return !pending_.empty() && now_ms - pending_since_ >= esc_wait_;
}

size_t KeyDecoder::decode(bool settle) {
  size_t done = 0;
  while (done < pending_.size()) {
    const size_t taken = scan(std::string_view(pending_).substr(done), settle);
    if (taken == 0) break;
    done += taken;
  }
  pending_.erase(0, done);
  return done;
}

size_t KeyDecoder::scan(std::string_view in, bool settle) {
  ++examined_;
  if (overlong_) {
    if (const size_t skipped = skip_overlong(in[0])) return skipped;
  }
  const auto byte = static_cast<uint8_t>(in[0]);
  if (byte == kEscByte) return scan_escape(in, settle);
  if (byte >= 0x80 && high_bytes_) {
    push_character((*high_bytes_)[byte - 0x80]);
    return 1;
  }
  if (byte >= 0x80) return scan_utf8(in, settle);
  push(byte_code(byte));
  return 1;
}

// ESC: a lone Esc, a sequence, Alt with a sequence or a key, or Esc and then
// a key that has no Alt code on the PC.
size_t KeyDecoder::scan_escape(std::string_view in, bool settle) {
  if (in.size() == 1) {
    if (settle) push(key::kEsc);
    return settle ? 1 : 0;
  }
  if (in[1] == '[' || in[1] == 'O') return scan_sequence(in, 1, settle);
  if (in[1] == kEscByte) return scan_alt_escape(in, settle);
  if (const KeyCode alt = keys::alt_code(static_cast<uint8_t>(in[1]), erase_)) {
    push(alt);
    return 2;
  }
  push(key::kEsc);
  return 1;  // the byte after it is read as itself
}

// ESC ESC: Alt with a sequence (rxvt's Alt forms), or else Alt+Esc.
size_t KeyDecoder::scan_alt_escape(std::string_view in, bool settle) {
  if (in.size() == 2 && !settle) return 0;
  if (in.size() > 2 && (in[2] == '[' || in[2] == 'O')) return scan_sequence(in, 2, settle);
  push(kAltEsc);
  return 2;
}

// A CSI or SS3 sequence whose '[' or 'O' is in[intro]; with intro 2 it
// follows a second ESC and the key is taken with Alt.
size_t KeyDecoder::scan_sequence(std::string_view in, size_t intro, bool settle) {
  const bool alt = intro == 2;
  const Frame frame = frame_sequence(in.substr(intro, kMaxSequenceBytes - intro));
  examined_ += frame.examined;
  if (frame.framing == Framing::kIncomplete) {
    if (in.size() > kMaxSequenceBytes) {
      overlong_ = true;
      return kMaxSequenceBytes;
    }
    if (!settle) return 0;
    if (in.size() > intro + 1) return in.size();  // cut short: dropped
    if (alt) {                                    // Alt+Esc, then the '[' or 'O' as typed
      push(kAltEsc);
      return 2;
    }
    const KeyCode alt_key = keys::alt_code(static_cast<uint8_t>(in[1]), erase_);
    push(alt_key != 0 ? alt_key : key::kEsc);
    return alt_key != 0 ? 2 : 1;
  }
  if (frame.framing == Framing::kComplete) {
    const std::string_view sequence = in.substr(intro, frame.length);
    if (!alt && sequence.front() == '[' && sequence.back() == 'u') {
      push_protocol_key(keys::protocol_key_code(sequence));
      return intro + frame.length;
    }
    if (auto press = keys::decode_sequence(sequence)) {
      if (alt) press->mods |= keys::mod::kAlt;
      push(keys::pc_code(*press));
    }
  }
  return intro + frame.length;  // unknown and broken sequences are dropped whole
}

// A byte of an overlong sequence: its parameter and intermediate bytes are
// dropped, and its final byte with them; any other byte ends it and is read
// as itself (0 taken).
size_t KeyDecoder::skip_overlong(char c) {
  if (is_parameter(c) || is_intermediate(c)) return 1;
  overlong_ = false;
  return is_final(c) ? 1 : 0;
}

// A UTF-8 character, given as its byte in the code page; dropped when
// invalid or when the code page has no such character.
size_t KeyDecoder::scan_utf8(std::string_view in, bool settle) {
  const size_t length = utf8_length(static_cast<uint8_t>(in[0]));
  if (length == 0) return 1;
  examined_ += length - 1;
  for (size_t i = 1; i < length; ++i) {
    if (i == in.size()) return settle ? i : 0;
    if (!is_continuation(in[i])) return i;  // cut short: the byte starts afresh
  }
  const int32_t value = utf8_value(in.substr(0, length));
  if (value >= 0) push_character(static_cast<char32_t>(value));
  return length;
}

// A typed character, as its byte in the code page; dropped where the page
// has none.
void KeyDecoder::push_character(char32_t ch) {
  if (ch == 0) return;
  const int code = page_.from_unicode(ch);
  if (code > 0) push(static_cast<KeyCode>(code));
}

// A byte below 0x80: a character or a control code, with Backspace by the
// terminal's erase byte and a 0 byte read as the PC's 0 and 3.
KeyCode KeyDecoder::byte_code(uint8_t byte) const {
  if (byte == 0) return key::kCtrlAt;  // what terminals send for the key
  if (byte == erase_) return key::kBackspace;
  if (byte == 8 || byte == 127) return key::kCtrlBackspace;
  return byte;
}

void KeyDecoder::push(KeyCode code) {
  if (code != 0) keys_.push_back(code);
}

void KeyDecoder::set_signal_bytes(uint8_t interrupt, uint8_t quit, uint8_t suspend) {
  signal_bytes_[0] = interrupt, signal_bytes_[1] = quit, signal_bytes_[2] = suspend;
}

// A key that would have typed a signal character is that signal, as the
// line discipline would have made it of the byte.
void KeyDecoder::push_protocol_key(KeyCode code) {
  for (size_t i = 0; i < std::size(signal_bytes_); ++i) {
    if (code > 0 && signal_bytes_[i] != 0 && code == signal_bytes_[i]) {
      signal_ = static_cast<Signal>(i + 1);
      return;
    }
  }
  push(code);
}

}  // namespace console

#pragma once
// Terminal key sequences to PC key codes. Pure: bytes and the time they
// came in, key codes out, so that it is tested without a terminal.

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "code_pages/code_page.h"
#include "console/keys/key_codes.h"

namespace console {

class KeyDecoder {
 public:
  // How long a lone Esc, or any sequence begun and not finished, is held to
  // see whether more bytes follow it. A terminal sends a key's sequence in
  // one write, so its bytes come together unless a link splits them; 25 ms
  // joins a split across network packets whose jitter stays under it, while
  // Esc still acts before the eye takes it as a delay. Slower links set
  // their own wait (esc_wait_from).
  static constexpr int kEscWaitMs = 25;
  // Over SSH a key split across packets is the commoner fault, and a slow
  // link's jitter is larger.
  static constexpr int kEscWaitOverSshMs = 100;
  // The longest control sequence taken for one: no key sends a tenth of
  // it. A longer one is garbage, dropped up to its end as it comes, so that
  // no flood is held or scanned more than once.
  static constexpr size_t kMaxSequenceBytes = 256;
  // The longest wait taken: past a minute Esc would seem not to work at all.
  static constexpr int kEscWaitMaxMs = 60000;

  // How long a held Esc waits, from 0 (no wait: every split sequence
  // breaks) up to kEscWaitMaxMs.
  void set_esc_wait(int ms);

  // The byte that the terminal sends for Backspace (its VERASE): it gives 8,
  // and the other of 8 and 127 gives 127 (Ctrl+Backspace). Values other than
  // 8 and 127 are ignored; until told, Backspace is taken to send 127.
  void set_erase_byte(uint8_t erase);

  // The signal characters of the terminal's modes (0: none). A terminal
  // under the kitty keyboard protocol sends the keys that type them as key
  // sequences, which the line discipline does not see: such a key is taken
  // as the signal it stands for (take_signal), not as a key.
  void set_signal_bytes(uint8_t interrupt, uint8_t quit, uint8_t suspend);
  enum class Signal : uint8_t { kNone, kInterrupt, kQuit, kSuspend };
  // The signal key decoded since the last call, if any.
  Signal take_signal() { return std::exchange(signal_, Signal::kNone); }

  // The code page whose bytes typed characters give; 437 until told.
  void set_code_page(const code_pages::CodePage& page) { page_ = page; }
  // The terminal sends text in a single-byte encoding (a locale's
  // ISO-8859-n, KOI8-R, ...): a byte from 0x80 is the character table gives
  // it (U+0000: none), not a part of UTF-8. Until told, UTF-8.
  void set_single_byte_text(const std::array<char32_t, 128>& table) { high_bytes_ = table; }

  // Bytes read from the terminal at now_ms; any split of a sequence across
  // calls decodes as the whole sequence would. Bytes fed join those held,
  // however late: the caller reads what is waiting before it asks for the
  // next key.
  void feed(std::string_view bytes, int64_t now_ms);
  // The next decoded key, or 0 when none is complete. A held Esc becomes 27
  // once the wait (kEscWaitMs unless set) has passed, since the read that brought it, with
  // nothing after it; a sequence or UTF-8 character cut short is then
  // dropped.
  KeyCode next(int64_t now_ms);
  // The held bytes wait afresh from now_ms: the program was stopped, and the
  // time it did not run is not the terminal's.
  void restart_wait(int64_t now_ms);
  // Milliseconds until held bytes settle, 0 if they have, -1 if none are held.
  int ms_until_settled(int64_t now_ms) const;
  // Bytes looked at so far, each time one is looked at: what decoding has
  // cost, for the tests that bound it.
  uint64_t bytes_examined() const { return examined_; }

 private:
  bool settled(int64_t now_ms) const;
  size_t decode(bool settle);
  size_t scan(std::string_view in, bool settle);
  size_t scan_escape(std::string_view in, bool settle);
  size_t scan_alt_escape(std::string_view in, bool settle);
  size_t scan_sequence(std::string_view in, size_t intro, bool settle);
  size_t scan_utf8(std::string_view in, bool settle);
  void push_character(char32_t ch);
  size_t skip_overlong(char c);
  KeyCode byte_code(uint8_t byte) const;
  void push(KeyCode code);
  void push_protocol_key(KeyCode code);

  std::string pending_;        // bytes of an incomplete sequence or UTF-8 character
  int64_t pending_since_ = 0;  // when the first of them came
  int64_t last_fed_ = 0;       // when bytes last came
  std::deque<KeyCode> keys_;   // decoded, not yet taken
  uint8_t erase_ = 127;        // the byte that Backspace sends
  code_pages::CodePage page_ = code_pages::standard();   // the bytes of typed characters
  std::optional<std::array<char32_t, 128>> high_bytes_;  // a single-byte text encoding's
  bool overlong_ = false;         // within a sequence too long to be a key: dropped to its end
  uint64_t examined_ = 0;         // see bytes_examined
  int esc_wait_ = kEscWaitMs;     // how long held bytes wait for more, in ms
  uint8_t signal_bytes_[3] = {};  // interrupt, quit, suspend, as Signal counts them from 1
  Signal signal_ = Signal::kNone;
};

// The lone-Esc wait that ESCDELAY asks for, in milliseconds as curses reads
// it: a decimal number, a larger one than KeyDecoder::kEscWaitMaxMs taken
// as that. Unset, empty or anything else (a sign, a fraction, a word) gives
// the default: KeyDecoder::kEscWaitMs, or kEscWaitOverSshMs over_ssh.
int esc_wait_from(const char* escdelay, bool over_ssh = false);

}  // namespace console

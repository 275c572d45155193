#include "console/screen/colour.h"

#include <array>
#include <cstring>

#include "console/terminal/control_sequences.h"

namespace console {

namespace {

// The VGA palette, by PC colour number.
constexpr std::array<Rgb, 16> kVga = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

constexpr int kSgrReset = 0, kSgrBold = 1, kSgrBlink = 5, kSgrReverse = 7, kSgrNoBlink = 25;
constexpr int kSgrFg = 30, kSgrBrightFg = 90, kSgrBg = 40;

int foreground(uint8_t attr) {
  return attr & 0x0F;
}
int background(uint8_t attr) {
  return (attr >> 4) & 0x07;
}
bool blinks(uint8_t attr) {
  return (attr & 0x80) != 0;
}

// The PC orders its colours blue, green, red from bit 0; ANSI orders them
// red, green, blue.
int ansi_hue(int pc) {
  return (pc & 2) | ((pc & 1) << 2) | ((pc & 4) >> 2);
}

// The three looks of a monochrome adapter, with blink beside them.
enum MonoLook : uint8_t { kPlain = 0, kBold = 1, kReverse = 2, kMonoBlink = 4 };

uint8_t mono_look(uint8_t attr) {
  uint8_t look = kPlain;
  if (background(attr) == 7 && foreground(attr) == 0)
    look = kReverse;
  else if (foreground(attr) >= 8)
    look = kBold;
  return blinks(attr) ? look | kMonoBlink : look;
}

// Collects the parameters of one SGR sequence (ECMA-48 8.3.117).
class SgrParams {
 public:
  explicit SgrParams(std::string& out) : out_(out) {}
  ~SgrParams() {
    if (any_) out_ += control::kSgrFinal;
  }
  void add(int n) {
    if (any_)
      out_ += ';';
    else
      out_ += control::kCsi;
    any_ = true;
    control::append_number(out_, n);
  }
  void add_rgb(int selector, Rgb rgb) {
    add(selector);
    add(2);
    add(rgb.r), add(rgb.g), add(rgb.b);
  }

 private:
  std::string& out_;
  bool any_ = false;  // whether the sequence has begun
};

void add_foreground(SgrParams& p, ColourMode mode, int pc) {
  if (mode == ColourMode::kTrueColour) return p.add_rgb(38, kVga[static_cast<size_t>(pc)]);
  p.add((pc >= 8 ? kSgrBrightFg : kSgrFg) + ansi_hue(pc & 7));
}

void add_background(SgrParams& p, ColourMode mode, int pc) {
  if (mode == ColourMode::kTrueColour) return p.add_rgb(48, kVga[static_cast<size_t>(pc)]);
  p.add(kSgrBg + ansi_hue(pc));
}

// A monochrome look is always set afresh: it has few forms, and turning
// bold or reverse off alone is not understood everywhere.
void append_mono(SgrParams& p, uint8_t to) {
  uint8_t look = mono_look(to);
  p.add(kSgrReset);
  if (look & kReverse) p.add(kSgrReverse);
  if (look & kBold) p.add(kSgrBold);
  if (look & kMonoBlink) p.add(kSgrBlink);
}

}  // namespace

Rgb vga_rgb(int pc) {
  return kVga[static_cast<size_t>(pc & 0x0F)];
}

ColourMode colour_mode_from(const char* colorterm, const char* no_color) {
  if (no_color != nullptr && *no_color != '\0') return ColourMode::kMonochrome;
  if (colorterm != nullptr &&
      (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
    return ColourMode::kTrueColour;
  return ColourMode::kAnsi16;
}

bool same_look(ColourMode mode, uint8_t a, uint8_t b) {
  if (mode == ColourMode::kMonochrome) return mono_look(a) == mono_look(b);
  return a == b;
}

void append_sgr(std::string& out, ColourMode mode, std::optional<uint8_t> from, uint8_t to) {
  if (from && same_look(mode, *from, to)) return;
  SgrParams p(out);
  if (mode == ColourMode::kMonochrome) return append_mono(p, to);
  // A pen of unknown state may carry anything the shell left (bold,
  // underline): reset it, then set every part.
  if (!from) p.add(kSgrReset);
  if (!from || foreground(*from) != foreground(to)) add_foreground(p, mode, foreground(to));
  if (!from || background(*from) != background(to)) add_background(p, mode, background(to));
  if (from ? blinks(*from) != blinks(to) : blinks(to)) p.add(blinks(to) ? kSgrBlink : kSgrNoBlink);
}

}  // namespace console

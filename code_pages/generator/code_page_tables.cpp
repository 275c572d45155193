// Writes the code page tables that the programs compile in: for each DOS
// code page, the Unicode character of every byte, its UTF-8 glyph, and the
// characters sorted for the way back. The characters come from the C
// library's converter at build time, so that the programs, linked
// statically, load no converter module at run time.
//
// Usage: code_page_tables OUTPUT.cpp

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct PageName {
  int number;
  const char* converter;  // the converter's name for it
};

// The DOS code pages that the programs know. The right-to-left pages (862
// Hebrew, 864 Arabic) are left out: a terminal lays such text out by its own
// rules, not cell by cell as the PC showed it.
constexpr PageName kPages[] = {
    {437, "IBM437"}, {737, "CP737"},  {775, "IBM775"}, {850, "IBM850"}, {852, "IBM852"},
    {855, "IBM855"}, {857, "IBM857"}, {858, "CP858"},  {860, "IBM860"}, {861, "IBM861"},
    {863, "IBM863"}, {865, "IBM865"}, {866, "IBM866"}, {869, "IBM869"},
};

// The PC's graphics for bytes 1 to 31, which every code page shows alike
// on the screen, though the converter takes them for control characters.
constexpr char32_t kGraphics[32] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
constexpr char32_t kHouse = 0x2302;  // byte 127's graphic
// Shown for a byte that has no character in its page.
constexpr char32_t kNoCharacter = 0xFFFD;

struct Alternate {
  char32_t ch;
  uint8_t code;
  bool only_437;
};
// Characters that other tables give for some bytes, taken to them on the
// way back too: the triangles of bytes 16 and 17 in every page, and Greek
// letters and symbols that code page 437's tables disagree on.
constexpr Alternate kAlternates[] = {
    {0x25B6, 0x10, false}, {0x25C0, 0x11, false}, {0x03B2, 0xE1, true},
    {0x03BC, 0xE6, true},  {0x2126, 0xEA, true},  {0x220E, 0xFE, true},
};

// The character of byte in the converter's page; kNoCharacter when the
// page has none.
char32_t convert(iconv_t cd, uint8_t byte) {
  char in[1] = {static_cast<char>(byte)};
  char32_t out[2] = {};
  char* in_at = in;
  size_t in_left = 1;
  char* out_at = reinterpret_cast<char*>(out);
  size_t out_left = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &in_at, &in_left, &out_at, &out_left) == static_cast<size_t>(-1) ||
      out_left != sizeof out - sizeof(char32_t))
    return kNoCharacter;
  return out[0];
}

bool read_page(const PageName& name, std::array<char32_t, 256>& chars) {
  iconv_t cd = iconv_open("UTF-32LE", name.converter);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    std::cerr << "code_page_tables: the C library has no converter for " << name.converter << "\n";
    return false;
  }
  bool sound = true;
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t ch = convert(cd, static_cast<uint8_t>(byte));
    if (byte >= 0x20 && byte < 0x7F && ch != static_cast<char32_t>(byte)) sound = false;
    if (ch > 0xFFFF) sound = false;  // the tables hold 16-bit characters
    chars[static_cast<size_t>(byte)] = byte < 0x20 ? kGraphics[byte] : byte == 0x7F ? kHouse : ch;
  }
  iconv_close(cd);
  if (!sound)
    std::cerr << "code_page_tables: " << name.converter << " is not a DOS code page over ASCII\n";
  return sound;
}

std::string utf8(char32_t ch) {
  std::string out;
  if (ch < 0x80) {
    out.push_back(static_cast<char>(ch));
  } else if (ch < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  }
  return out;
}

std::string hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

struct Back {
  char32_t ch;
  uint8_t code;
};

// Every character outside ASCII that a byte of the page shows, with its
// byte, sorted: a character that both a graphic and a letter of the page
// show goes to the letter's byte, the page's own character.
std::vector<Back> way_back(int number, const std::array<char32_t, 256>& chars) {
  std::vector<Back> back;
  for (int byte = 255; byte >= 1; --byte) {
    const char32_t ch = chars[static_cast<size_t>(byte)];
    if (ch >= 0x80 && ch != kNoCharacter) back.push_back({ch, static_cast<uint8_t>(byte)});
  }
  for (const Alternate& a : kAlternates)
    if (!a.only_437 || number == 437) back.push_back({a.ch, a.code});
  std::stable_sort(back.begin(), back.end(), [](Back a, Back b) { return a.ch < b.ch; });
  back.erase(std::unique(back.begin(), back.end(), [](Back a, Back b) { return a.ch == b.ch; }),
             back.end());
  return back;
}

void write_page(std::ostream& out, int number, const std::array<char32_t, 256>& chars) {
  const std::string n = std::to_string(number);
  out << "constexpr PageTable kPage" << n << " = {\n    " << n << ",\n    {";
  for (int byte = 0; byte < 256; ++byte)
    out << (byte % 8 == 0 ? "\n        " : " ") << hex(chars[static_cast<size_t>(byte)], 4) << ",";
  out << "\n    },\n    {";
  for (int byte = 0; byte < 256; ++byte) {
    // Byte 0 draws nothing on a terminal: it shows as a blank.
    const std::string glyph = byte == 0 ? " " : utf8(chars[static_cast<size_t>(byte)]);
    out << (byte % 4 == 0 ? "\n        " : " ") << "{{";
    for (char c : glyph) out << hex(static_cast<uint8_t>(c), 2) << ", ";
    out << "}, " << glyph.size() << "},";
  }
  out << "\n    },\n    {";
  const std::vector<Back> back = way_back(number, chars);
  for (size_t i = 0; i < back.size(); ++i)
    out << (i % 6 == 0 ? "\n        " : " ") << "{" << hex(back[i].ch, 4) << ", "
        << hex(back[i].code, 2) << "},";
  out << "\n    },\n    " << back.size() << ",\n    {";
  std::vector<int> two_byte(0x780, 0);
  // Only the characters that are their byte's own, which give the same
  // character back; the others (an alternate, a graphic below 128) are
  // found in the sorted list.
  for (const Back& b : back)
    if (b.ch >= 0x80 && b.ch < 0x800 && b.code >= 0x80 && chars[b.code] == b.ch)
      two_byte[b.ch - 0x80] = b.code;
  for (size_t i = 0; i < two_byte.size(); ++i)
    out << (i % 16 == 0 ? "\n        " : " ") << two_byte[i] << ",";
  out << "\n    },\n};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: code_page_tables OUTPUT.cpp\n";
    return 2;
  }
  std::ofstream out(argv[1]);
  out << "// Generated by console/generator/code_page_tables.cpp from the C library's\n"
         "// converter. Do not edit.\n\n"
         "#include \"code_pages/code_page_table.h\"\n\n"
         "namespace code_pages::tables {\n\nnamespace {\n\n";
  for (const PageName& name : kPages) {
    std::array<char32_t, 256> chars{};
    if (!read_page(name, chars)) return 1;
    write_page(out, name.number, chars);
  }
  out << "}  // namespace\n\nconst PageTable* const kPages[] = {";
  for (const PageName& name : kPages) out << "&kPage" << name.number << ", ";
  out << "};\nconst size_t kPageCount = " << std::size(kPages)
      << ";\n\n}  // namespace code_pages::tables\n";
  out.close();
  return out ? 0 : 1;
}

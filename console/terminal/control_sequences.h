#pragma once
// Every control function that the console sends to a terminal, each defined
// here once: fixed ones as constants, those with parameters as builders that
// append to a frame's bytes. Each carries its ECMA-48 name and clause, or
// its DEC name where it is a DEC private one.

#include <string>
#include <string_view>

namespace console::control {

inline constexpr char kEsc = '\x1b';
// CSI (ECMA-48 8.3.16), in its 7-bit form.
inline constexpr std::string_view kCsi = "\x1b[";

// BEL (ECMA-48 8.3.3): the terminal's bell.
inline constexpr char kBel = '\a';
// LF (ECMA-48 8.3.74): on the last row of the scroll region, a scroll.
inline constexpr char kLf = '\n';

// SGR 0 (ECMA-48 8.3.117): the terminal's default rendition.
inline constexpr std::string_view kSgrReset = "\x1b[0m";
// The final byte of SGR; its parameters are built by colour.h.
inline constexpr char kSgrFinal = 'm';

// DECTCEM set and reset: the text cursor shown, hidden.
inline constexpr std::string_view kShowCursor = "\x1b[?25h";
inline constexpr std::string_view kHideCursor = "\x1b[?25l";

// DECSTBM without parameters: the scroll region back to the whole screen.
// Like every DECSTBM it moves the cursor to row 1, column 1.
inline constexpr std::string_view kResetScrollRegion = "\x1b[r";

// DECSC and DECRC: the cursor's position (and rendition) saved, and
// restored.
inline constexpr std::string_view kSaveCursor =
    "\x1b"
    "7";
inline constexpr std::string_view kRestoreCursor =
    "\x1b"
    "8";

// What another program (a child) can leave set that changes the picture or
// the input, each put back as a terminal starts. None of these moves the
// cursor.
// DECAWM set: auto-wrap, which the painting of a row's last cell relies on.
inline constexpr std::string_view kAutoWrapOn = "\x1b[?7h";
// RM (ECMA-48 8.3.106) of IRM: replace mode, not insert.
inline constexpr std::string_view kReplaceMode = "\x1b[4l";
// G0 designated ASCII, then SI (ECMA-48 8.3.119): G0 in use.
inline constexpr std::string_view kAsciiCharacterSet = "\x1b(B\x0f";
// Mouse reporting in every form (X10, normal, button, any motion; UTF-8,
// SGR and urxvt encodings) and focus events, off.
inline constexpr std::string_view kMouseReportsOff =
    "\x1b[?9l\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1004l\x1b[?1005l\x1b[?1006l\x1b[?1015l";
// Bracketed paste off: a paste arrives as typed keys.
inline constexpr std::string_view kBracketedPasteOff = "\x1b[?2004l";
// DECCKM reset and DECKPNM: cursor keys and the keypad send their normal
// forms.
inline constexpr std::string_view kNormalKeys =
    "\x1b[?1l\x1b"
    ">";
// DECOM reset and the scroll region reset, which both home the cursor, with
// the cursor saved around them: what the cursor stood on stays.
inline constexpr std::string_view kOriginAndRegionReset =
    "\x1b"
    "7\x1b[?6l\x1b[r\x1b"
    "8";

// ED 1 (ECMA-48 8.3.39): from the screen's start up to the cursor, erased.
inline constexpr std::string_view kEraseToCursor = "\x1b[1J";
// ED 0 (ECMA-48 8.3.39): from the cursor to the screen's end, erased.
inline constexpr std::string_view kEraseToEnd = "\x1b[J";
// ED 2 (ECMA-48 8.3.39): the whole screen erased; the cursor stays.
inline constexpr std::string_view kEraseScreen = "\x1b[2J";
// EL 0 (ECMA-48 8.3.41): from the cursor to the end of the line, erased.
inline constexpr std::string_view kEraseLineTail = "\x1b[K";
// EL 2 (ECMA-48 8.3.41): the whole line erased; the cursor stays.
inline constexpr std::string_view kEraseLine = "\x1b[2K";

// DSR 6 (ECMA-48 8.3.35): the terminal reports its cursor position.
inline constexpr std::string_view kReportCursor = "\x1b[6n";
// The kitty keyboard protocol's query: a terminal that has the protocol
// answers with the flags in force (CSI ? flags u); others ignore it.
inline constexpr std::string_view kQueryKeyboardFlags = "\x1b[?u";
// The protocol's push of flag 1 (disambiguate: Esc, and the keys with Ctrl
// or Alt, as CSI code;mods u) onto the terminal's stack, and the pop of it.
inline constexpr std::string_view kPushKeyboardFlags = "\x1b[>1u";
inline constexpr std::string_view kPopKeyboardFlags = "\x1b[<u";
// DA (ECMA-48 8.3.24): the terminal answers with its attributes.
inline constexpr std::string_view kDeviceAttributes = "\x1b[c";

// Appends n in decimal, as a parameter (n >= 0).
void append_number(std::string& out, int n);

// CUP (ECMA-48 8.3.21): the cursor to row, col (from 1); the column is left
// out when it is 1, its default.
void append_cursor_position(std::string& out, int row, int col);
// ECH (ECMA-48 8.3.38): count cells from the cursor erased; the cursor stays.
void append_erase_characters(std::string& out, int count);
// DECSTBM: the scroll region set to rows 1 to bottom. It homes the cursor.
void append_scroll_region(std::string& out, int bottom);
// REP (ECMA-48 8.3.103): the character before it, count times more.
void append_repeat(std::string& out, int count);
// SU (ECMA-48 8.3.147) and SD (8.3.113): the scroll region's content moved
// up or down by count rows, blank rows coming in; the cursor stays.
void append_scroll_up(std::string& out, int count);
void append_scroll_down(std::string& out, int count);

}  // namespace console::control

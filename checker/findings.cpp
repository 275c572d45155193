// The kinds of finding, with their severity and their message: errors are
// mistakes that a run meets as a jump to nowhere or a refused menu; warnings
// are lines that do not do what they seem to, or that do not fit the PC.
#include "checker/findings.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace quoral::check {

namespace {

// One row of the table below. The row's own kind is there only for the compile-time check of the
// order; add_finding finds a row by its index and does not look at it.
struct KindText {
  Kind kind;              // the table is in the enum's order
  Severity severity;      // before --werror
  std::string_view text;  // "%n" stands for the n-th value
};

constexpr Severity kE = Severity::kError;
constexpr Severity kW = Severity::kWarning;

constexpr std::array<KindText, 40> kKinds{{
    {Kind::kUnknownCommand, kE, "unknown command \"%1\": no command has this key"},
    {Kind::kIndentedCommand, kW,
     "\"%1\" stands after blanks at the start of the line, so QUORAL writes the line as text "
     "and does not run it: a command's \".\" must be the line's first character"},
    {Kind::kGotoLabelAbove, kE,
     "no label \"%1\" below this .GOTO; the one on line %2 stands above, where only .GOBACK "
     "finds it"},
    {Kind::kGotoNoLabel, kE, "no label \"%1\" below this .GOTO, nor anywhere else"},
    {Kind::kGobackNoLabel, kE, "no label \"%1\" anywhere for this .GOBACK"},
    {Kind::kMenuLabelMissing, kE, "no label \"%1\" anywhere for menu key \"%2\""},
    {Kind::kMenuLabelsMissing, kE, "no label anywhere for %1 menu keys: %2"},
    {Kind::kMenuNoColon, kE, "menu argument has no \":\" between its keys and its labels"},
    {Kind::kMenuNoEndLine, kE, "menu has no end line among the 20 lines after it"},
    {Kind::kMenuPastLastLine, kE, "menu runs past the last line without an end line"},
    {Kind::kMenuKeyWithoutLabel, kE,
     "menu key \"%1\" at position %2 has no label; the menu's labels end at position %3"},
    {Kind::kMenuKeysWithoutLabel, kE,
     "menu keys %1 at positions %2 have no labels; the menu's labels end at position %3"},
    {Kind::kMenuEmptyKeyList, kW, "menu key list is empty: no key can be chosen"},
    {Kind::kMenuKeyTwice, kW,
     "menu key \"%1\" stands twice in the key list; only the first counts"},
    {Kind::kMenuKeysTwice, kW,
     "menu keys %1 each stand twice in the key list; only the first of each counts"},
    {Kind::kMenuOptionInArgument, kW,
     "\"%1\" in the menu's keys and labels holds the option word %2, which QUORAL finds "
     "anywhere on the .MENU line: the menu gets %3"},
    {Kind::kMenuNoOptionWord, kW,
     "\"%1\" on this .MENU line is no option word; QUORAL passes over it%2"},
    {Kind::kLabelTwice, kW,
     "label \"%1\" is also on line %2; a search that passes that line never finds this one"},
    {Kind::kLabelLeadingBlank, kW,
     "label name begins with a blank after the \":\"; only a target with the same blank finds it"},
    {Kind::kLabelTrailingTab, kW,
     "label name ends with a tab; only a target with the same tab finds it"},
    {Kind::kLocateNoBlank, kW, ".LOCATE has no blank before its row: the line does nothing"},
    {Kind::kLocateNoComma, kW, ".LOCATE has no comma before its column: the line does nothing"},
    {Kind::kLocateRow, kW, ".LOCATE row %1 is outside 0 to 25: the line does nothing"},
    {Kind::kLocateColumn, kW, ".LOCATE column %1 is outside 0 to 79: the line does nothing"},
    {Kind::kColourForeground, kW,
     ".COLOR foreground %1 is outside 0 to 31: the colours stay as they were"},
    {Kind::kLineSplit, kW, "line is %1 bytes long; QUORAL reads it as %2 lines of at most 128"},
    {Kind::kLine128, kW, "line is 128 bytes long; QUORAL reads an empty line after it"},
    {Kind::kItemTooWide, kW,
     "menu item is %1 characters wide; this menu fits the screen with items of at most %2"},
    {Kind::kShellTooLong, kW,
     ".SHELL argument is %1 characters long; the PC runs commands of at most 122"},
    {Kind::kLaunchTooLong, kW,
     ".LAUNCH argument is %1 keystrokes long; the PC's type-ahead queue takes at most 14"},
    {Kind::kLaunchSemicolonInQuotes, kW,
     ".LAUNCH ends a command line at every \";\", the one inside quotes at character %1 of its "
     "argument too, so the shell gets an unclosed quote: put the command in a script and launch "
     "that"},
    {Kind::kLaunchCompound, kW,
     ".LAUNCH ends a command line at every \";\", so the shell compound is cut into lines of "
     "their own before \"%1\": put it in a script and launch that"},
    {Kind::kTooManyLines, kW,
     "QUORAL reads %1 lines from this file; the PC's line table holds 1000"},
    {Kind::kNameTooLong, kW,
     "file name is %1 characters long; the PC's QUORAL takes names of at most 64"},
    {Kind::kLfLineEnds, kW,
     "line ends with LF alone, as %1 of this file's lines do; in a file with CRs QUORAL ends "
     "lines only at CR LF and reads on into the next line: save the file with one kind of line "
     "end, CR LF or LF"},
    {Kind::kCrAlone, kW,
     "line ends with CR alone, as %1 of this file's lines do; QUORAL takes the byte after each "
     "CR as part of the line end, so the next line loses its first character: save the file "
     "with CR LF line ends"},
    {Kind::kUnshowable, kW,
     "code page %1 has no byte for %2: the screen shows \"?\" for each, while .SHELL and "
     ".LAUNCH commands and redirected output keep the character; %3"},
    {Kind::kByteOrderMarkNotUtf8, kW,
     "file starts with a UTF-8 byte-order mark, but %1 of its bytes are not UTF-8: QUORAL reads "
     "it as UTF-8 and shows each of them as \"?\"; convert the file to UTF-8 whole"},
    {Kind::kMixedEncodings, kW,
     "file is UTF-8 but for %1 of its bytes, the first on this line, so QUORAL reads all of it "
     "byte for byte in code page %2 and shows its %3 UTF-8 characters as two to four others "
     "each: convert the file to UTF-8 whole"},
    {Kind::kUnreachable, kW,
     "no run reaches this line: it follows %1 on line %2 with no label between"},
}};

// Looks for a row out of place, then for a count that differs from the enum's. The count takes
// kUnreachable as the last kind, so a new kind must go before it in the enum; one added after it
// would not be noticed here.
constexpr bool in_kind_order() {
  for (size_t i = 0; i < kKinds.size(); ++i)
    if (static_cast<size_t>(kKinds[i].kind) != i) return false;
  // Enum values start at 0, so the last one plus 1 is the number of kinds: kUnreachable is 34, for
  // 35 rows.
  return kKinds.size() == static_cast<size_t>(Kind::kUnreachable) + 1;
}
// Stops the build when table and enum disagree, since add_finding would otherwise pair a kind with
// another kind's severity and text.
static_assert(in_kind_order(), "one row a kind, in the enum's order");

// Copies text and puts a value in place of each "%n". The number is a single digit, so "%10" would
// be the first value followed by "0". Values are appended without being scanned again, so a "%1"
// inside a label or key taken from the command file stays as it is.
std::string fill(std::string_view text, std::initializer_list<std::string_view> values) {
  std::string message;
  for (size_t i = 0; i < text.size(); ++i) {
    // The index counts from 0: for "%2" it is '2' - '1' = 1, the second value. A character below
    // '1' gives a negative difference, which becomes a huge size_t and fails the test below. The
    // last character of the text has none after it and gets values.size(), which fails too.
    const size_t n = i + 1 < text.size() ? static_cast<size_t>(text[i + 1] - '1') : values.size();
    // A "%" that no value answers is copied as an ordinary character.
    if (text[i] == '%' && n < values.size()) {
      message += values.begin()[n];
      // Steps onto the digit; the loop's own step then passes it.
      ++i;
    } else {
      message += text[i];
    }
  }
  return message;
}

// The PC's limits: a command tail of 122 characters, 15 keystrokes of
// type-ahead, a line table of 1000 lines, names of 64 characters.
constexpr Kind kPcOnly[] = {Kind::kShellTooLong, Kind::kLaunchTooLong, Kind::kTooManyLines,
                            Kind::kNameTooLong};

}  // namespace

// The PC-only kinds stand in a list of their own, apart from the table, so a new one must be
// entered there as well. add_finding does not ask this function: it records such findings like all
// others.
bool pc_only(Kind kind) {
  return std::find(std::begin(kPcOnly), std::end(kPcOnly), kind) != std::end(kPcOnly);
}

// No values give an empty string and one value stands alone in its quotes. With three, the second
// is preceded by ", " because 2 is not 3, and the third by " and " because 3 is the count. Quotes
// inside a value are not escaped.
std::string quoted_list(const std::vector<std::string>& values) {
  std::string list;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) list += i + 1 == values.size() ? " and " : ", ";
    list += "\"" + values[i] + "\"";
  }
  return list;
}

// Findings are appended in the order of the calls, not of their lines; add_file_findings sorts
// them later. The values need to live only until the call returns, since the message is a string
// of its own, so callers can pass temporaries.
void add_finding(Findings& findings, Kind kind, int32_t line,
                 std::initializer_list<std::string_view> values) {
  // Indexed without a range check: the static_assert above vouches for the table's order and size.
  const KindText& k = kKinds[static_cast<size_t>(kind)];
  findings.push_back(Finding{kind, line, k.severity, fill(k.text, values)});
}

}  // namespace quoral::check

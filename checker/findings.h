#pragma once
// What the checker finds in a command file: one finding a mistake, of a
// kind from the table in findings.cpp.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace quoral::check {

enum class Severity { kWarning, kError };

enum class Kind {
  kUnknownCommand,
  kIndentedCommand,
  kGotoLabelAbove,
  kGotoNoLabel,
  kGobackNoLabel,
  kMenuLabelMissing,
  kMenuLabelsMissing,
  kMenuNoColon,
  kMenuNoEndLine,
  kMenuPastLastLine,
  kMenuKeyWithoutLabel,
  kMenuKeysWithoutLabel,
  kMenuEmptyKeyList,
  kMenuKeyTwice,
  kMenuKeysTwice,
  kMenuOptionInArgument,
  kMenuNoOptionWord,
  kLabelTwice,
  kLabelLeadingBlank,
  kLabelTrailingTab,
  kLocateNoBlank,
  kLocateNoComma,
  kLocateRow,
  kLocateColumn,
  kColourForeground,
  kLineSplit,
  kLine128,
  kItemTooWide,
  kShellTooLong,
  kLaunchTooLong,
  kLaunchSemicolonInQuotes,
  kLaunchCompound,
  kTooManyLines,
  kNameTooLong,
  kLfLineEnds,
  kCrAlone,
  kUnshowable,
  kByteOrderMarkNotUtf8,
  kMixedEncodings,
  kUnreachable,
};

struct Finding {
  Kind kind = Kind::kUnknownCommand;
  int32_t line = 0;                        // the file line, counted from 1
  Severity severity = Severity::kWarning;  // before --werror
  std::string message;                     // the text after "error: " or "warning: "
};

using Findings = std::vector<Finding>;

// Whether findings of kind hold only for the PC, whose limits QUORAL here
// does not have: reported only when asked whether a file also runs there.
bool pc_only(Kind kind);

// Several values as a message lists them: "A", "B" and "C".
std::string quoted_list(const std::vector<std::string>& values);

// Adds the finding of kind at line, its message's "%1", "%2", ... filled
// with the values in order.
void add_finding(Findings& findings, Kind kind, int32_t line,
                 std::initializer_list<std::string_view> values = {});

}  // namespace quoral::check

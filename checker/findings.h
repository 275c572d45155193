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
  kGotoLabelAbove,
  kGotoNoLabel,
  kGobackNoLabel,
  kMenuLabelMissing,
  kMenuNoColon,
  kMenuNoEndLine,
  kMenuPastLastLine,
  kMenuKeyWithoutLabel,
  kMenuEmptyKeyList,
  kMenuKeyTwice,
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
  kTooManyLines,
  kLfLineEnds,
  kCrAlone,
  kUnreachable,
};

struct Finding {
  int32_t line = 0;                        // the file line, counted from 1
  Severity severity = Severity::kWarning;  // before --werror
  std::string message;                     // the text after "error: " or "warning: "
};

using Findings = std::vector<Finding>;

// Adds the finding of kind at line, its message's "%1", "%2", ... filled
// with the values in order.
void add_finding(Findings& findings, Kind kind, int32_t line,
                 std::initializer_list<std::string_view> values = {});

}  // namespace quoral::check

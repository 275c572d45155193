#pragma once
// What happens after a line has run: the value that every command, a menu
// choice included, gives back to the loop, which alone acts on it.

#include <string>

namespace quoral {

enum class JumpKind {
  kNone,               // the run goes on with the next line
  kSearchBelow,        // a label search from the line after the one that ran
  kSearchFromLineOne,  // a label search from line 1
  kRestart,            // the run goes on at line 1
  kEndOfRun,           // the run ends at the next step, without a screen clear
};

struct Jump {
  JumpKind kind = JumpKind::kNone;
  std::string target;  // the label name searched for: upper-cased, trailing blanks and NULs gone

  bool operator==(const Jump&) const = default;
};

}  // namespace quoral

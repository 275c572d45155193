#pragma once
// The line that says how to set up the shell integration when queued
// keystrokes could not reach the shell: it names the integration file as
// installed, for the user's shell.

#include <string>
#include <string_view>

namespace console {

// The integration for one kind of shell: its file, where it is installed,
// and the start-up file that is to source it.
struct IntegrationHint {
  std::string file;     // a path
  std::string startup;  // "~/.bashrc", ...
};

// The hints for the user's shell, by the name that SHELL gives (null or
// unknown: both kinds of file). The file is the one installed beside the
// running program (bin/../share/quoral), else where this build installs
// it, with links resolved where it exists.
std::string integration_hint(const char* user_shell);

// The line for standard error when the text was refused, with its line end:
// what went wrong and how to set up the shell integration.
std::string refused_line(std::string_view program, std::string_view hint);

}  // namespace console

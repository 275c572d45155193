#pragma once
// The line that says how to set up the shell integration when queued
// keystrokes could not reach the shell: it names the integration file as
// installed, for the user's shell.

#include <string>
#include <string_view>

namespace console {

// How to set up the integration of the user's shell, by the name that
// SHELL gives: which file to source from which start-up file (null or
// unknown: both kinds of file). The file is the one installed beside the
// running program (bin/../share/quoral), else where this build installs
// it, with links resolved where it exists.
std::string integration_hint(const char* user_shell);

// The line for standard error when the text was refused, with its line end:
// what went wrong and how to set up the shell integration.
std::string refused_line(std::string_view program, std::string_view hint);

}  // namespace console

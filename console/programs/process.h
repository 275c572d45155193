#pragma once
// Running a command line through the command interpreter named by COMSPEC,
// or /bin/sh where the environment has none, the way system(3) runs one.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// The value of the environment entry that begins exactly with "COMSPEC="
// (upper case, at the start of the entry); none when there is no such entry.
std::optional<std::string> comspec_of(char** environment);

// The command interpreter that runs the command text: COMSPEC's value;
// where the entry is missing (a PC always had it, a Linux session seldom
// does), the system's own, /bin/sh, and for an empty text, an interactive
// shell, the user's own (SHELL's value, else /bin/sh); none where COMSPEC
// is set empty, which turns command lines off.
std::optional<std::string> command_interpreter(char** environment, std::string_view command);

// The interpreter's arguments: the interpreter itself, then "-c" and the
// command text (the POSIX form of the PC's " /C "), or nothing more for an
// empty text, which runs it interactively.
std::vector<std::string> interpreter_arguments(const std::string& comspec,
                                               std::string_view command);

// Starts the program with these arguments, which inherits the environment
// and the standard streams, and waits until it ends. SIGINT and SIGQUIT are
// ignored meanwhile, so that the break key ends the child and not the
// caller; the child gets them, and SIGPIPE, with their default actions.
// A program that cannot be started returns at once, silently.
void run_and_wait(const std::vector<std::string>& arguments);

}  // namespace console

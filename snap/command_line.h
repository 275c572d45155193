#pragma once
// QUORAL-SNAP's command line: options, the command file, and VELTIS's
// command line after --veltis.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "snap/formats.h"

namespace snap {

struct Options {
  std::optional<std::string> file;    // the command file
  std::string keys;                   // --keys, as written
  Format format = Format::kText;      // --format
  bool trim = false;                  // --trim
  bool every_wait = false;            // --every-wait
  bool run_shell = false;             // --run-shell
  int64_t max_steps = 1'000'000;      // --max-steps
  std::optional<std::string> veltis;  // the arguments after --veltis, joined by blanks
  bool help = false;                  // --help
  bool version = false;               // --version
  std::optional<std::string> wrong;   // why the command line is refused
};

// The arguments after the program's name. "--" ends the options.
Options read_command_line(const std::vector<std::string>& arguments);

}  // namespace snap

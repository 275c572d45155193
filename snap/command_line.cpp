#include "snap/command_line.h"

#include <charconv>

namespace snap {

namespace {

// Reads the value of an option that takes one ("--keys TEXT" or
// "--keys=TEXT"); false when it is missing.
bool take_value(const std::vector<std::string>& arguments, size_t& i, std::string_view inline_value,
                bool has_inline, std::string& value) {
  // A separate flag is needed because "--keys=" gives an empty value, not a missing one.
  if (has_inline) {
    value = inline_value;
    return true;
  }
  if (i + 1 >= arguments.size()) return false;
  // This moves the caller's loop index, so the value is not read again as an argument; it may
  // begin with "-".
  value = arguments[++i];
  return true;
}

std::optional<int64_t> step_count(const std::string& text) {
  int64_t n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  // from_chars stops at the first character that is no digit, so "12x" is refused by the end
  // check; a number too large for int64_t is refused by the error code.
  if (error != std::errc() || end != text.data() + text.size() || n < 1) return std::nullopt;
  return n;
}

std::string joined(const std::vector<std::string>& arguments, size_t from) {
  std::string line;
  for (size_t i = from; i < arguments.size(); ++i) {
    if (i > from) line.push_back(' ');
    line += arguments[i];
  }
  return line;
}

// The value of an option that takes one, into the options; false for a
// value that it refuses.
bool set_value(Options& options, std::string_view name, const std::string& value) {
  if (name == "--keys") {
    options.keys = value;
  } else if (name == "--format") {
    const std::optional<Format> format = format_named(value);
    if (!format) return false;
    options.format = *format;
  } else {
    // Only --max-steps gets here, as read_command_line lets no other name through.
    const std::optional<int64_t> steps = step_count(value);
    if (!steps) return false;
    options.max_steps = *steps;
  }
  return true;
}

bool* flag(Options& options, std::string_view name) {
  if (name == "--trim") return &options.trim;
  if (name == "--every-wait") return &options.every_wait;
  if (name == "--run-shell") return &options.run_shell;
  if (name == "--help" || name == "-h") return &options.help;
  if (name == "--version") return &options.version;
  return nullptr;
}

}  // namespace

Options read_command_line(const std::vector<std::string>& arguments) {
  Options options;
  bool options_end = false;
  for (size_t i = 0; i < arguments.size() && !options.wrong; ++i) {
    const std::string& a = arguments[i];
    // An empty argument and a lone "-" count as file names, and so does everything after "--".
    if (options_end || a.empty() || a[0] != '-' || a == "-") {
      if (options.file) options.wrong = "one command file only: \"" + a + "\" is a second one";
      options.file = a;
      continue;
    }
    if (a == "--") {
      options_end = true;
      continue;
    }
    if (a == "--veltis") {
      // Everything after it belongs to VELTIS, even what looks like an option; with nothing after
      // it the value is empty but present.
      options.veltis = joined(arguments, i + 1);
      break;
    }
    const size_t equals = a.find('=');
    const std::string name = a.substr(0, equals);
    // A flag takes no value: "--trim=yes" falls through and is refused as unknown.
    if (bool* f = flag(options, name); f && equals == std::string::npos) {
      *f = true;
      continue;
    }
    if (name != "--keys" && name != "--format" && name != "--max-steps") {
      options.wrong = "unknown option \"" + a + "\"";
      continue;
    }
    std::string value;
    if (!take_value(arguments, i, equals == std::string::npos ? "" : a.substr(equals + 1),
                    equals != std::string::npos, value))
      options.wrong = name + " needs a value";
    else if (!set_value(options, name, value))
      options.wrong = name == "--format"
                          ? "no format \"" + value + "\": text, ansi, svg or html"
                          : "--max-steps needs a number of 1 or more, not \"" + value + "\"";
  }
  // Help, version and VELTIS need no command file.
  if (!options.wrong && !options.file && !options.veltis && !options.help && !options.version)
    options.wrong = "no command file given";
  return options;
}

}  // namespace snap

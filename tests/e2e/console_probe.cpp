// console_probe: performs the console operations named on its command line,
// one after another, so that end-to-end tests can drive the console library
// on a real terminal. Each operation is a word with a fixed number of
// arguments:
//
//   write ROW COL ATTR TEXT   write-at
//   locate ROW COL            locate
//   show                      cursor show
//   clear                     clear screen
//   out TEXT                  stream output
//   line TEXT                 stream output with line break
//   key                       waits for a key and shows "key CODE" (stream output, line break)
//   poll                      one key poll, shown as "poll CODE"
//   input                     keyboard line input, shown as "input [TEXT]"
//   read ROW COL              read cell, shown as "cell CODE"
//   run TEXT                  run a command line
//   queue TEXT                queue keystrokes
//   flush                     brings the terminal up to date
//   sleep MS                  busy for a while, without reading keys
//   throw                     an exception that nothing catches
//   exit CODE                 exit with code
//
// TEXT takes the escapes \r \n \t \a \b \e \0 \\ and \xHH, so that any byte
// can be given. Ending without exit is exit code 0.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "console/run_on_terminal.h"

namespace {

using console::Console;
using Args = std::vector<std::string>;

// The bytes of a TEXT argument.
std::string unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    switch (c) {
      case 'r':
        out += '\r';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'a':
        out += '\a';
        break;
      case 'b':
        out += '\b';
        break;
      case 'e':
        out += '\x1b';
        break;
      case '0':
        out += '\0';
        break;
      case 'x':
        out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
        break;
      default:
        out += c;
    }
  }
  return out;
}

int16_t number(const std::string& text) {
  return static_cast<int16_t>(std::stoi(text));
}

void show(Console& con, const std::string& what) {
  con.stream_output_line(what);
}

struct Operation {
  const char* name;  // the word on the command line
  int arity;         // the arguments it takes
  std::function<void(Console&, const Args&)> run;
};

const Operation kOperations[] = {
    {"write", 4,
     [](Console& c, const Args& a) {
       c.write_at(unescape(a[3]), number(a[0]), number(a[1]), number(a[2]));
     }},
    {"locate", 2, [](Console& c, const Args& a) { c.locate(number(a[0]), number(a[1])); }},
    {"show", 0, [](Console& c, const Args&) { c.cursor_show(); }},
    {"clear", 0, [](Console& c, const Args&) { c.clear_screen(); }},
    {"out", 1, [](Console& c, const Args& a) { c.stream_output(unescape(a[0])); }},
    {"line", 1, [](Console& c, const Args& a) { c.stream_output_line(unescape(a[0])); }},
    {"key", 0,
     [](Console& c, const Args&) {
       console::KeyCode k;
       while ((k = c.key_poll()) == 0) c.wait_for_key();
       show(c, "key " + std::to_string(k));
     }},
    {"poll", 0, [](Console& c, const Args&) { show(c, "poll " + std::to_string(c.key_poll())); }},
    {"input", 0,
     [](Console& c, const Args&) { show(c, "input [" + c.keyboard_line_input() + "]"); }},
    {"read", 2,
     [](Console& c, const Args& a) {
       show(c, "cell " + std::to_string(c.read_cell(number(a[0]), number(a[1]))));
     }},
    {"run", 1, [](Console& c, const Args& a) { c.run_command_line(unescape(a[0])); }},
    {"queue", 1, [](Console& c, const Args& a) { c.queue_keystrokes(unescape(a[0])); }},
    {"flush", 0, [](Console& c, const Args&) { c.flush(); }},
    {"sleep", 1,
     [](Console&, const Args& a) {
       std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(a[0])));
     }},
    {"throw", 0, [](Console&, const Args&) { throw std::runtime_error("probe: thrown"); }},
    {"exit", 1, [](Console& c, const Args& a) { c.exit_with_code(std::stoi(a[0])); }},
};

struct Step {
  const Operation* operation;  // what to do
  Args args;                   // with what
};

// The steps of the command line; none, with a message, on a word it does
// not know or one without its arguments.
std::optional<std::vector<Step>> parse(int argc, char** argv) {
  std::vector<Step> steps;
  for (int i = 1; i < argc;) {
    const std::string word = argv[i++];
    const Operation* found = nullptr;
    for (const Operation& op : kOperations)
      if (word == op.name) found = &op;
    if (found == nullptr || i + found->arity > argc) {
      std::fprintf(stderr, "console_probe: bad operation '%s'\n", word.c_str());
      return std::nullopt;
    }
    steps.push_back(Step{found, Args(argv + i, argv + i + found->arity)});
    i += found->arity;
  }
  return steps;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<std::vector<Step>> steps = parse(argc, argv);
  if (!steps) return 2;
  // Tests end the probe by SIGQUIT and abort(): no core files from those.
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  console::run_on_terminal([&](Console& con) {
    for (const Step& step : *steps) step.operation->run(con, step.args);
  });
}

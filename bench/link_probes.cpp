#include "link_probes.h"

#include <chrono>

#include "probes.h"

namespace bench {

namespace {

using e2e::Ms;

constexpr Ms kQuiet{150};  // no output for this long: the frame is complete

// A menu whose item runs a child through the command interpreter, then
// clears the screen for a second menu.
constexpr const char* kChildMenu =
    ".CLS\r\n.MENU BORDER SHADOW CENTER (*12:RUN,QUIT*)\r\n"
    "1  Run a command\r\n2  Quit\r\n.END\r\n.LABEL:RUN\r\n.SHELL (*true*)\r\n.CLS\r\n"
    ".MENU BORDER SHADOW CENTER (*12:QUIT,QUIT*)\r\n1  Once again\r\n2  Quit\r\n.END\r\n"
    ".LABEL:QUIT\r\n.END\r\n";

e2e::Launch over_link(e2e::Launch launch, int delay_ms) {
  launch.argv.insert(launch.argv.begin(), {SLOW_LINK, std::to_string(delay_ms)});
  return launch;
}

}  // namespace

std::optional<double> first_screen_over_link_ms(const Subject& s, int delay_ms) {
  const Clock::time_point start = Clock::now();
  e2e::PtyTerminal term(over_link(s.launch, delay_ms));
  if (!term.started()) return std::nullopt;
  const std::optional<Clock::time_point> last = wait_frame(term, s.ready_text, start, kQuiet);
  if (!last) return std::nullopt;
  term.type(s.end_key);
  term.wait_exit(Ms(3000));
  return ms_since(start, *last);
}

std::optional<double> menu_after_child_over_link_ms(const Fixtures& f, int delay_ms) {
  f.write_file("child.ini", kChildMenu);
  e2e::Launch launch{.argv = {bin_dir() + "/QUORAL", f.path("child.ini")},
                     .env = {"COMSPEC=/bin/sh"}};
  e2e::PtyTerminal term(over_link(launch, delay_ms));
  if (!term.started() || !wait_frame(term, "Run a command", Clock::now(), kQuiet))
    return std::nullopt;
  const Clock::time_point key = Clock::now();
  term.type("1");
  const std::optional<Clock::time_point> last = wait_frame(term, "Once again", key, kQuiet);
  if (!last) return std::nullopt;
  term.type("2");
  term.wait_exit(Ms(3000));
  return ms_since(key, *last);
}

}  // namespace bench

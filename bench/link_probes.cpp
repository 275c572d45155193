#include "link_probes.h"

#include <chrono>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;
using e2e::Ms;

constexpr Ms kQuiet{150};     // no output for this long: the frame is complete
constexpr Ms kGiveUp{15000};  // a run that shows nothing by then has failed

// A menu whose item runs a child through the command interpreter, then
// clears the screen for a second menu.
constexpr const char* kChildMenu =
    ".CLS\r\n.MENU BORDER SHADOW CENTER (*12:RUN,QUIT*)\r\n"
    "1  Run a command\r\n2  Quit\r\n.END\r\n.LABEL:RUN\r\n.SHELL (*true*)\r\n.CLS\r\n"
    ".MENU BORDER SHADOW CENTER (*12:QUIT,QUIT*)\r\n1  Once again\r\n2  Quit\r\n.END\r\n"
    ".LABEL:QUIT\r\n.END\r\n";

double ms_since(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double, std::milli>(end - start).count();
}

e2e::Launch over_link(e2e::Launch launch, int delay_ms) {
  launch.argv.insert(launch.argv.begin(), {SLOW_LINK, std::to_string(delay_ms)});
  return launch;
}

// The time of the last byte of the frame that shows `text`, once the
// output has been quiet for kQuiet.
std::optional<Clock::time_point> frame_showing(e2e::PtyTerminal& term, const std::string& text) {
  const Clock::time_point start = Clock::now();
  Clock::time_point last = start;
  bool seen = false;
  while (Clock::now() - start < kGiveUp) {
    if (term.pump(Ms(5))) last = Clock::now();
    if (!seen) seen = term.screen().find_text(text).has_value();
    if (seen && Clock::now() - last >= kQuiet) return last;
    if (term.exited()) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<double> first_screen_over_link_ms(const Subject& s, int delay_ms) {
  const Clock::time_point start = Clock::now();
  e2e::PtyTerminal term(over_link(s.launch, delay_ms));
  if (!term.started()) return std::nullopt;
  const std::optional<Clock::time_point> last = frame_showing(term, s.ready_text);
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
  if (!term.started() || !frame_showing(term, "Run a command")) return std::nullopt;
  const Clock::time_point key = Clock::now();
  term.type("1");
  const std::optional<Clock::time_point> last = frame_showing(term, "Once again");
  if (!last) return std::nullopt;
  term.type("2");
  term.wait_exit(Ms(3000));
  return ms_since(key, *last);
}

}  // namespace bench

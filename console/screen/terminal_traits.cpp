#include "console/screen/terminal_traits.h"

#include <cstdlib>

namespace console {

TerminalTraits traits_of(const TraitsEnvironment& env, terminfo::Capabilities caps) {
  const bool in_screen = env.sty != nullptr && *env.sty != '\0';
  TerminalTraits traits;
  traits.colour = colour_mode_from(in_screen ? nullptr : env.colorterm, env.no_color);
  traits.back_colour_erase = caps.back_colour_erase && !in_screen;
  traits.repeat = caps.repeat && !in_screen;
  return traits;
}

TerminalTraits traits_of_this_terminal() {
  const TraitsEnvironment env{.colorterm = std::getenv("COLORTERM"),
                              .no_color = std::getenv("NO_COLOR"),
                              .sty = std::getenv("STY")};
  return traits_of(env, terminfo::capabilities(std::getenv("TERM")));
}

}  // namespace console

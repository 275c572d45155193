#include "console/screen/terminal_traits.h"

#include <gtest/gtest.h>

namespace console {
namespace {

// GNU screen (STY set) passes neither 24-bit colour, back-colour erase nor
// REP, whatever the outer terminal exported or TERM's entry claims; NO_COLOR
// holds everywhere.
TEST(TerminalTraitsTest, FromTheEnvironmentAndTerminfo) {
  const terminfo::Capabilities all{.back_colour_erase = true, .repeat = true};
  const terminfo::Capabilities none{};
  struct Case {
    TraitsEnvironment env;
    terminfo::Capabilities caps;
    TerminalTraits traits;
  } cases[] = {
      {{}, all, {ColourMode::kAnsi16, true, true}},
      {{}, none, {ColourMode::kAnsi16, false, false}},
      {{.colorterm = "truecolor"}, all, {ColourMode::kTrueColour, true, true}},
      {{.colorterm = "truecolor", .sty = "1234.pts-1.host"},
       all,
       {ColourMode::kAnsi16, false, false}},
      {{.colorterm = "24bit", .sty = ""}, all, {ColourMode::kTrueColour, true, true}},
      {{.no_color = "1", .sty = "1.x"}, all, {ColourMode::kMonochrome, false, false}},
      {{.no_color = "1"}, all, {ColourMode::kMonochrome, true, true}},
  };
  for (const Case& c : cases) {
    const TerminalTraits got = traits_of(c.env, c.caps);
    const std::string which = std::string(c.env.colorterm ? c.env.colorterm : "-") + " / " +
                              (c.env.no_color ? c.env.no_color : "-") + " / " +
                              (c.env.sty ? c.env.sty : "-");
    EXPECT_EQ(got.colour, c.traits.colour) << which;
    EXPECT_EQ(got.back_colour_erase, c.traits.back_colour_erase) << which;
    EXPECT_EQ(got.repeat, c.traits.repeat) << which;
  }
}

}  // namespace
}  // namespace console

// The README's picture is what QUORAL-SNAP makes of the demo now: a change
// to the demo, the renderer or the SVG format shows here until the picture
// is made again with "make docs".
#include <gtest/gtest.h>

#include "snap_program.h"

namespace snap_test {
namespace {

TEST(DocsPicture, IsWhatQuoralSnapMakesOfTheDemoNow) {
  const SnapRun run = run_snap({"--format", "svg", "QUORAL.INI"});
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  const std::string committed =
      test_support::file_contents(std::filesystem::path(SOURCE_DIR) / "docs/quoral-demo.svg");
  EXPECT_TRUE(run.output == committed)
      << "docs/quoral-demo.svg differs from what QUORAL-SNAP makes now: run \"make docs\" and "
         "commit the picture";
}

}  // namespace
}  // namespace snap_test

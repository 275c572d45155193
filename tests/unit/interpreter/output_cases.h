#pragma once
// Tables of whole-program runs: each case a command file and every byte
// that QUORAL is to write on standard output when it runs it.

#include <gtest/gtest.h>

#include "console/test_console.h"
#include "tests/unit/interpreter/command_file.h"

namespace quoral_test {

// Runs each case's command file on a fresh test console and expects its
// output. A case has a name (what it shows, for the trace), file (the
// bytes) and output. prepare(t, c) readies the console first (keys, a step
// budget); check(t, end, c) adds what else the case expects.
template <typename Cases, typename Prepare, typename Check>
void expect_outputs(const Cases& cases, Prepare prepare, Check check) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CommandFile file(c.file);
    console::TestConsole t;
    prepare(t, c);
    const console::ProgramEnd end = run_quoral(t, file);
    EXPECT_EQ(t.output(), c.output);
    check(t, end, c);
  }
}

// The same without preparing the console.
template <typename Cases, typename Check>
void expect_outputs(const Cases& cases, Check check) {
  expect_outputs(
      cases, [](console::TestConsole&, const auto&) {}, check);
}

// A run that ended by itself with exit code 0, not by the break key.
inline void expect_ran_to_the_end(const console::ProgramEnd& end) {
  EXPECT_EQ(end.code, 0);
  EXPECT_FALSE(end.by_break);
}

}  // namespace quoral_test

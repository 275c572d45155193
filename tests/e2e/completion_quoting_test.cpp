// The completions take the word as typed as the shell reads it: quoted, with
// backslashes, or after a ~, a command-file name completes as the shells'
// own file completion completes it, at an interactive prompt in bash (with
// bash-completion) and fish.

#include <filesystem>
#include <string>
#include <vector>

#include "harness/pty_terminal.h"
#include "harness/shell.h"
#include "program_run.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPath = "PATH=" BIN_DIR ":/usr/bin:/bin";

struct Typed {
  std::string word;  // typed after "quoral ", then Tab
  std::string line;  // the command line then
};

class CompletionQuoting : public ProgramFiles, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    const std::string missing = completion_missing(GetParam());
    if (!missing.empty()) GTEST_SKIP() << missing;
    fs::create_directories(dir_ / "work" / "sub");
    write_lines("work/my menu.ini", {".END"});
    write_lines("work/sub/demo.ini", {".END"});
  }

  Launch launch() {
    const std::string home = (dir_ / "work").string();
    Launch base{.env = {std::string(kPath), "HOME=" + home}, .cwd = home};
    if (GetParam() == "bash") return interactive_bash(base);
    return interactive_fish(base, dir_);  // HOME stays the work directory
  }

  std::string setup() const {
    return GetParam() == "bash" ? ". /usr/share/bash-completion/bash_completion; . " SOURCE_DIR
                                  "/shell/completion/quoral.bash"
                                : "source " SOURCE_DIR "/shell/completion/quoral.fish";
  }
};

TEST_P(CompletionQuoting, TheWordIsReadAsTheShellReadsIt) {
  const bool bash = GetParam() == "bash";
  const std::vector<Typed> cases = {
      {"my\\ m", "quoral my\\ menu.ini"},
      {"\"my m", bash ? "quoral \"my menu.ini\"" : "menu.ini"},
      {"'my m", bash ? "quoral 'my menu.ini'" : "menu.ini"},
      {"~/sub/de", "quoral ~/sub/demo.ini"},
      {"~/my\\ m", "quoral ~/my\\ menu.ini"},
  };
  PtyTerminal term(launch());
  ASSERT_TRUE(term.started()) << term.error();
  ASSERT_TRUE(type_command(term, setup())) << term.dump();
  for (const Typed& c : cases) {
    SCOPED_TRACE(c.word);
    ASSERT_TRUE(wait_for_prompt(term)) << term.dump();
    ASSERT_TRUE(term.type("quoral " + c.word + "\t")) << term.dump();
    EXPECT_TRUE(term.wait_for([&] {
      const std::string row = term.row_text(term.cursor().row);
      return row.find(c.line) != std::string::npos;
    })) << term.dump();
    ASSERT_TRUE(term.type("\x03")) << term.dump();  // Ctrl+C: the line given up
  }
}

INSTANTIATE_TEST_SUITE_P(Shells, CompletionQuoting, ::testing::Values("bash", "fish"),
                         [](const auto& param_info) { return param_info.param; });

}  // namespace
}  // namespace e2e

#pragma once
// tmux or GNU screen as the terminal between a program and the harness's
// emulator: the multiplexer runs in the pseudo-terminal with no status line,
// so that its one window fills the emulator's screen and what it shows is
// what the emulator shows. Each has a private socket directory, and its
// server is ended with the object.
//
//   e2e::Multiplexer mux(e2e::Multiplexer::kTmux);
//   e2e::PtyTerminal term(mux.launch({BIN_DIR "/QUORAL", "menu.ini"}, {.rows = 24}));
//   ASSERT_TRUE(term.wait_for_text("Enter Choice:")) << term.dump();
//   mux.command({"resize-window", "-y", "20"});

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "harness/pty_terminal.h"

namespace e2e {

class Multiplexer {
 public:
  enum Kind { kTmux, kScreen };
  explicit Multiplexer(Kind kind);
  ~Multiplexer();
  Multiplexer(const Multiplexer&) = delete;
  Multiplexer& operator=(const Multiplexer&) = delete;

  // A launch of the multiplexer over base (its env, cwd, size) whose one
  // window runs program; inner_env entries are set in that window only
  // (tmux and screen pass on their own environment otherwise).
  Launch launch(const std::vector<std::string>& program, Launch base = {},
                const std::vector<std::string>& inner_env = {}) const;
  // Runs a command of the multiplexer against its session (tmux's command
  // line, or screen's -X command); its standard output, "" on failure.
  std::string command(const std::vector<std::string>& args) const;
  // The window's text, row by row, as the multiplexer holds it (tmux's
  // capture-pane, screen's hardcopy).
  std::string capture() const;
  // The program's exit code once it has ended (the window stays, showing
  // what it left); nullopt while it runs.
  std::optional<int> inner_exit() const;

 private:
  std::vector<std::string> base_command() const;

  Kind kind_;
  std::filesystem::path dir_;  // sockets, the configuration, hardcopies
};

}  // namespace e2e

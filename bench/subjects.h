#pragma once
// What the suite runs: the command files and inputs it writes into a scratch
// directory, and the programs compared (the two programs, the baseline
// shell, and the peers that are installed).

#include <optional>
#include <string>
#include <vector>

#include "harness/pty_terminal.h"
#include "support/scratch_directory.h"

namespace bench {

// The scratch directory with every fixture, removed with them at the end.
class Fixtures {
 public:
  Fixtures();
  std::string path(const std::string& name) const { return (dir_.path() / name).string(); }
  // A command file of labels (the last one named LAST, preceded by a menu
  // that jumps to it) and its key file of `jumps` keys.
  void write_label_files(const std::string& name, int labels, int jumps) const;
  // A command file of text lines, `bytes` long or a line less, that ends at
  // once: its first line is .END, so that a run is its loading.
  void write_large_file(const std::string& name, size_t bytes) const;
  // A file of these bytes.
  void write_file(const std::string& name, const std::string& bytes) const;
  void remove(const std::string& name) const;

 private:
  test_support::ScratchDirectory dir_{"quoral-bench"};
};

// A program shown in the pseudo-terminal.
struct Subject {
  std::string name;        // the table's column
  e2e::Launch launch;      // how it starts
  std::string ready_text;  // seen on the screen once the first frame is drawn
  std::string end_key;     // ends it from its first frame
  std::string move_key;    // one key's echo or cursor move ("" when none)
  bool has_esc = true;     // Esc ends it
};

std::string bin_dir();
bool installed(const std::string& program);

// The typical menu in QUORAL, VELTIS's box (the programs in `bin`), the
// baseline shell, and each installed peer showing the same menu.
Subject quoral_menu(const Fixtures& f, const std::string& bin = bin_dir());
Subject veltis_box(const std::string& bin = bin_dir());
Subject baseline_shell();
std::vector<Subject> peers(const Fixtures& f);

}  // namespace bench

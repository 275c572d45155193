// What a program leaves where an error escapes it: one line on standard
// error, then the abort that the end guard answers by giving the terminal
// back.
//
// It takes the place of the C++ runtime's own report ("terminate called
// after throwing an instance of ..."), whose demangling of the error's type
// brings some 50 kB of code that the kernel would map into every run. The
// programs link it as an object of their own, ahead of the runtime's
// library, whose handler is then never linked in.
#include <errno.h>

#include <cstdlib>
#include <exception>
#include <string_view>

#include "console/terminal/tty_io.h"

namespace {

// "QUORAL: what: detail", written without allocating: the error may be
// that memory ran out.
void report(std::string_view what, std::string_view detail = {}) {
  console::tty_io::write_all(2, program_invocation_short_name);
  console::tty_io::write_all(2, ": ");
  console::tty_io::write_all(2, what);
  if (!detail.empty()) {
    console::tty_io::write_all(2, ": ");
    console::tty_io::write_all(2, detail);
  }
  console::tty_io::write_all(2, "\n");
}

}  // namespace

namespace __gnu_cxx {

void __verbose_terminate_handler() {
  static bool reporting = false;  // an error while reporting ends the program at once
  if (!reporting) {
    reporting = true;
    if (const std::exception_ptr error = std::current_exception()) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        report("stopped by an error it did not handle", e.what());
      } catch (...) {
        report("stopped by an error it did not handle");
      }
    } else {
      report("stopped by std::terminate");
    }
  }
  std::abort();
}

}  // namespace __gnu_cxx

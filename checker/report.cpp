#include "checker/report.h"

#include <algorithm>

#include "checker/location.h"
#include "checker/message_text.h"

namespace quoral::check {

namespace {

void raise_status(Report& report, int status) {
  report.status = std::max(report.status, status);
}

}  // namespace

void add_file_findings(Report& report, std::string_view file, Findings findings) {
  std::stable_sort(findings.begin(), findings.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  const std::string name = linux_text_shown(file);
  for (const Finding& f : findings) {
    const bool error = f.severity == Severity::kError || report.werror;
    report.text += located(name, f.line) + (error ? "error: " : "warning: ") + f.message + "\n";
    raise_status(report, error ? kErrors : kWarningsOnly);
  }
}

void add_file_error(Report& report, std::string_view file, std::string_view message) {
  report.notes += linux_text_shown(file) + ": error: " + std::string(message) + "\n";
  raise_status(report, kErrors);
}

void add_file_note(Report& report, std::string_view file, std::string_view message) {
  report.notes += linux_text_shown(file) + ": note: " + std::string(message) + "\n";
}

}  // namespace quoral::check

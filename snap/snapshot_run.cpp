#include "snap/snapshot_run.h"

#include <utility>

#include "checker/location.h"
#include "checker/message_text.h"
#include "interpreter/dispatch.h"
#include "interpreter/loading/command_file_cutting.h"
#include "interpreter/loading/command_file_loading.h"
#include "interpreter/loading/command_file_search.h"
#include "interpreter/loading/command_file_text.h"
#include "interpreter/loop.h"
#include "notice/veltis.h"
#include "snap/snap_backend.h"

namespace snap {

namespace {

// The file line that a table entry began on; 0 for the empty entry that a
// run begins with, and past the last line.
int32_t file_line(const quoral::State& s, const quoral::EntryOrigins& origins) {
  if (s.line_run < 1 || s.line_run > s.line_table.line_count()) return 0;
  return origins.file_lines[static_cast<size_t>(s.line_run)];
}

// How a run of the command file ended, from the line it ran last: a line
// that asks for a search ends the run only when the search fails, and a
// menu that ends it with exit code 0 has asked for one or run past the last
// line (an end-level choice is at least 1).
std::string how_quoral_ended(const quoral::State& s, int exit_code,
                             const code_pages::CodePage& page) {
  if (s.line_run > s.line_table.line_count()) return "ended by running past the last line";
  const std::string key = quoral::command_key(s.current_line);
  const bool searched = s.jump.kind == quoral::JumpKind::kSearchBelow ||
                        s.jump.kind == quoral::JumpKind::kSearchFromLineOne;
  if (key == ".GOT" || key == ".GOB" || (key == ".MEN" && exit_code == 0 && searched))
    return "ended: no label \"" + quoral::page_text_shown(s.jump.target, page) + "\" to jump to";
  if (key == ".MEN" && exit_code == 0) return "ended: the menu's lines run past the last line";
  if (key == ".MEN") return "ended by the ENDLEVEL menu";
  if (key == ".END") return "ended by .END";
  if (key == ".PAU") return "ended by Esc at .PAUSE";
  if (key == ".LAU") return "ended by .LAUNCH";
  return "ended";
}

enum class Outcome { kEnded, kStopped };  // stopped: at a wait, or by the step budget

// The end of a program: its frame, its message, its exit code.
Outcome program_ended(RunResult& result, const std::string& where, const std::string& how,
                      const console::Screen& screen, const console::ProgramEnd& end) {
  const std::string message = where + (end.by_break ? "ended by the break key" : how) +
                              (end.by_break ? "" : ", exit code " + std::to_string(end.code));
  result.messages += message + "\n";
  result.frames.push_back({message, screen, result.page});
  result.exit_code = end.by_break ? 128 + 2 : end.code;  // as a shell sees an end by SIGINT
  return Outcome::kEnded;
}

// The keys are used up at a wait. With every wait framed, its frame is in
// already.
Outcome waited(RunResult& result, const SnapBackend& backend, const console::Screen& screen,
               bool every_wait) {
  const std::string message = backend.where() + backend.waiting_for;
  result.messages += message + "\n";
  if (!every_wait) result.frames.push_back({message, screen, result.page});
  result.exit_code = 0;
  return Outcome::kStopped;
}

Outcome run_command_file(const RunRequest& request, console::Console& con, SnapBackend& backend,
                         RunResult& result) {
  // The file is cut as QUORAL's loader cuts it, with where each entry began.
  const std::string found = quoral::find_command_file(*request.file).value_or(*request.file);
  // Read as QUORAL reads it, UTF-8 converted to the code page first.
  quoral::CommandFileText text =
      quoral::command_file_text(quoral::read_command_file(found).value_or(""), con.code_page());
  con.set_linux_text_utf8(text.utf8);
  quoral::CutFile cut = quoral::cut_into_entries(text.bytes, text.written);
  quoral::State s(con);
  s.line_table = std::move(cut.table);
  s.written = std::move(text.written);  // the cut's bytes stand where the text's did
  const std::string name = quoral::linux_text_shown(found);
  backend.where = [&] {
    const int32_t line = file_line(s, cut.origins);
    return line > 0 ? quoral::located(name, line) : name + ": ";
  };
  backend.waiting_for = "waiting for a key";
  backend.step_budget = request.max_steps;
  try {
    s.line_pointer = 0;  // the first fetch gives the empty entry 0
    quoral::interpreter_loop(s);
  } catch (const WaitReached&) {
    return waited(result, backend, con.screen(), request.every_wait);
  } catch (const console::ProgramEnd& end) {
    if (!(end.by_break && backend.step_budget == 0))
      return program_ended(result, backend.where(), how_quoral_ended(s, end.code, con.code_page()),
                           con.screen(), end);
    const std::string message = backend.where() + "stopped after " +
                                std::to_string(request.max_steps) +
                                " steps without a wait or an end: a loop?";
    result.messages += message + "\n";
    result.frames.push_back({message, con.screen(), con.code_page()});
    result.exit_code = kLoopExit;
    return Outcome::kStopped;
  }
}

void run_veltis(const RunRequest& request, console::Console& con, SnapBackend& backend,
                RunResult& result) {
  backend.where = [] { return std::string("VELTIS: "); };
  backend.waiting_for = "waiting for a typed line";
  try {
    veltis::run(con, *request.veltis);
  } catch (const WaitReached&) {
    waited(result, backend, con.screen(), request.every_wait);
  } catch (const console::ProgramEnd& end) {
    program_ended(result, backend.where(), "ended", con.screen(), end);
  }
}

// Keys typed after the end are a snapshot that did not follow the path
// meant; said before how the run ended, which stays the last message.
void note_unused_keys(RunResult& result, size_t count) {
  std::string& m = result.messages;
  const size_t last = m.rfind('\n', m.size() - 2);
  const size_t at = last == std::string::npos ? 0 : last + 1;
  m.insert(at, std::to_string(count) + (count == 1 ? " key was" : " keys were") +
                   " not used: the run ended before them\n");
}

}  // namespace

RunResult snapshot_run(const RunRequest& request) {
  RunResult result;
  SnapBackend backend(request, result);
  backend.keys.assign(request.keys.begin(), request.keys.end());
  result.page = request.page;
  console::Console con(backend, request.page);
  backend.watch(con.screen());
  if (request.file && run_command_file(request, con, backend, result) == Outcome::kStopped)
    return result;
  if (request.veltis) run_veltis(request, con, backend, result);
  if (!backend.keys.empty()) note_unused_keys(result, backend.keys.size());
  return result;
}

}  // namespace snap

#include "console/terminal/terminal_setup.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <span>
#include <utility>

#include "console/terminal/control_sequences.h"
#include "console/terminal/end_guard.h"
#include "console/terminal/signal_state.h"
#include "console/terminal/tty_io.h"

namespace console {

namespace {

enum class StepKind : uint8_t {
  kDisplayRawMode,  // the display's termios, in raw mode
  kKeysRawMode,     // standard input's termios, when it is another terminal
  kDisplayMode,     // a mode of the display, set and put back by control functions
  // The keyboard protocol's flags, pushed and popped where the terminal has
  // the protocol; their undo is an action of its own in the end guard.
  kKeyboardProtocol,
};

struct SetupStep {
  StepKind kind;
  // Sent when the terminal is taken and taken again; empty for a mode that
  // the renderer sets as it paints.
  std::string_view take = {};
  std::string_view undo = {};      // sent when the terminal is given back
  bool undo_moves_cursor = false;  // the undo homes the cursor, which then goes back
  // Taken only when taken again (after a child, after a stop): a shell
  // leaves none of these set for the programs it starts, a child may.
  bool again_only = false;
};

// The steps of taking the terminal, in the order they are taken; they are
// undone in the reverse order. The display's bytes of a take, and of an
// undo, go in one write.
constexpr SetupStep kSetupSteps[] = {
    {StepKind::kDisplayRawMode},
    {StepKind::kKeysRawMode},
    {StepKind::kKeyboardProtocol, control::kPushKeyboardFlags, control::kPopKeyboardFlags},
    // What a child may have left that changes the picture or the input,
    // put right when the terminal is taken again; nothing to put back.
    {StepKind::kDisplayMode, control::kOriginAndRegionReset, {}, false, true},
    {StepKind::kDisplayMode, control::kAutoWrapOn, {}, false, true},
    {StepKind::kDisplayMode, control::kReplaceMode, {}, false, true},
    {StepKind::kDisplayMode, control::kAsciiCharacterSet, {}, false, true},
    {StepKind::kDisplayMode, control::kMouseReportsOff, {}, false, true},
    {StepKind::kDisplayMode, control::kBracketedPasteOff, {}, false, true},
    {StepKind::kDisplayMode, control::kNormalKeys, {}, false, true},
    // The alternate character set, on only within a frame that draws lines
    // through it: put back should a frame be cut short (a signal).
    {StepKind::kDisplayMode, {}, control::kAsciiCharacterSet},
    // Hidden while a frame paints, shown where the model has it.
    {StepKind::kDisplayMode, {}, control::kShowCursor},
    // Set to rows 1 to 25 for the model's scrolls.
    {StepKind::kDisplayMode, {}, control::kResetScrollRegion, true},
    // The pen: the colours of the cells painted last.
    {StepKind::kDisplayMode, {}, control::kSgrReset},
};

// The end guard's record holds an action for each raw mode, and one for the
// display's bytes.
constexpr size_t kUndoActions =
    1 + static_cast<size_t>(std::count_if(
            std::begin(kSetupSteps), std::end(kSetupSteps),
            [](const SetupStep& step) { return step.kind != StepKind::kDisplayMode; }));
static_assert(kUndoActions <= EndGuardState::kActionsMax);

// The undo in the order it is done: each raw mode and the protocol's pop by
// on_modes, the display's modes together by on_display, where the first of
// them stands.
template <class OnModes, class OnDisplay>
void for_each_undo(OnModes on_modes, OnDisplay on_display) {
  bool display_done = false;
  for (auto step = std::rbegin(kSetupSteps); step != std::rend(kSetupSteps); ++step) {
    if (step->kind != StepKind::kDisplayMode) {
      on_modes(step->kind);
    } else if (!display_done) {
      on_display();
      display_done = true;
    }
  }
}

UndoAction modes_action(const TtyModes& modes) {
  UndoAction action;
  action.fd = modes.fd();
  action.sets_modes = true;
  action.modes = *modes.found();
  return action;
}

// The bytes fit: a test holds the list's undo to UndoAction::kBytesMax.
UndoAction bytes_action(int fd, std::string_view bytes) {
  UndoAction action;
  action.fd = fd;
  action.byte_count = bytes.copy(action.bytes, UndoAction::kBytesMax);
  return action;
}

}  // namespace

std::string display_undo(std::string_view before_move, std::string_view after_move) {
  std::string out;
  for (auto step = std::rbegin(kSetupSteps); step != std::rend(kSetupSteps); ++step) {
    if (step->kind != StepKind::kDisplayMode) continue;
    if (step->undo_moves_cursor) out += before_move;
    out += step->undo;
    if (step->undo_moves_cursor) out += after_move;
  }
  return out;
}

void TerminalSetup::take(int display_fd, int keys_fd) {
  display_fd_ = display_fd;
  keys_fd_ = keys_fd;
  take_steps(false);
}

void TerminalSetup::take_again() {
  take_steps(true);
}

void TerminalSetup::take_steps(bool again) {
  std::string bytes;
  for (const SetupStep& step : kSetupSteps) {
    switch (step.kind) {
      case StepKind::kDisplayRawMode:
        if (again)
          display_modes_.take_again();
        else if (display_fd_ >= 0)
          display_modes_.take(display_fd_);
        break;
      case StepKind::kKeysRawMode:
        if (again)
          key_modes_.take_again();
        else if (keys_fd_ >= 0)
          key_modes_.take(keys_fd_);
        break;
      case StepKind::kDisplayMode:
        if (again || !step.again_only) bytes += step.take;
        break;
      case StepKind::kKeyboardProtocol:
        if (has_protocol_ && display_fd_ >= 0) bytes += step.take, protocol_pushed_ = true;
        break;
    }
  }
  owed_ += bytes;  // with the next bytes the display is sent: one write
  arm_guard();
}

std::string TerminalSetup::take_owed() {
  return std::exchange(owed_, {});
}

void TerminalSetup::use_keyboard_protocol() {
  if (has_protocol_) return;
  has_protocol_ = true;
  if (!display_modes_.taken() || display_fd_ < 0) return;
  owed_ += control::kPushKeyboardFlags;
  protocol_pushed_ = true;
  arm_guard();
}

void TerminalSetup::give_back(std::string_view display_bytes) {
  owed_.clear();  // never sent: nothing was drawn since the take
  for_each_undo(
      [&](StepKind kind) {
        if (kind == StepKind::kKeyboardProtocol) {
          if (protocol_pushed_) write_display(control::kPopKeyboardFlags);
          protocol_pushed_ = false;
          return;
        }
        (kind == StepKind::kDisplayRawMode ? display_modes_ : key_modes_).give_back();
      },
      [&] { write_display(display_bytes); });
  end_guard::disarm();  // last: a signal meanwhile restores once more, harmlessly
}

// The same undo as give_back's, for a handler: the raw modes taken, and the
// display's bytes with the cursor saved around the undo that moves it, as a
// handler does not know where the model has it.
void TerminalSetup::arm_guard() const {
  std::array<UndoAction, EndGuardState::kActionsMax> actions;
  size_t count = 0;
  for_each_undo(
      [&](StepKind kind) {
        if (kind == StepKind::kKeyboardProtocol) {
          if (protocol_pushed_)
            actions[count++] = bytes_action(display_fd_, control::kPopKeyboardFlags);
          return;
        }
        const TtyModes& modes = kind == StepKind::kDisplayRawMode ? display_modes_ : key_modes_;
        if (modes.taken() && modes.found()) actions[count++] = modes_action(modes);
      },
      [&] {
        if (display_fd_ >= 0)
          actions[count++] = bytes_action(
              display_fd_, display_undo(control::kSaveCursor, control::kRestoreCursor));
      });
  end_guard::arm(std::span(actions.data(), count));
}

void TerminalSetup::write_display(std::string_view bytes) const {
  if (display_fd_ >= 0 && !bytes.empty()) tty_io::write_all(display_fd_, bytes);
}

}  // namespace console

/*
 * Compares two termios snapshots and spells out in text what differs. Two constant tables drive
 * it: one pairs a flag with the termios word that holds it, the other names slots of c_cc. The
 * comparison walks the flags first and the characters second, so the entries come out in table
 * order. A setting outside the tables, such as the line speed, goes unreported, and an empty
 * result means that the listed modes agree.
 */
#include "harness/tty_modes.h"

#include <cstddef>
#include <iterator>

namespace e2e {
namespace {

struct FlagName {
  // A pointer to member, so that one loop can read the same word from both snapshots.
  tcflag_t termios::*field;  // which flag word
  tcflag_t bit;              // the flag
  const char* name;
};

// The flags a raw-mode program typically turns off and has to restore.
constexpr FlagName kFlags[] = {
    {&termios::c_lflag, ICANON, "ICANON"}, {&termios::c_lflag, ECHO, "ECHO"},
    {&termios::c_lflag, ECHOE, "ECHOE"},   {&termios::c_lflag, ECHOK, "ECHOK"},
    {&termios::c_lflag, ECHONL, "ECHONL"}, {&termios::c_lflag, ECHOCTL, "ECHOCTL"},
    {&termios::c_lflag, ISIG, "ISIG"},     {&termios::c_lflag, IEXTEN, "IEXTEN"},
    {&termios::c_lflag, TOSTOP, "TOSTOP"}, {&termios::c_iflag, ICRNL, "ICRNL"},
    {&termios::c_iflag, INLCR, "INLCR"},   {&termios::c_iflag, IGNCR, "IGNCR"},
    {&termios::c_iflag, IXON, "IXON"},     {&termios::c_iflag, IXOFF, "IXOFF"},
    {&termios::c_iflag, BRKINT, "BRKINT"}, {&termios::c_iflag, ISTRIP, "ISTRIP"},
    {&termios::c_iflag, INPCK, "INPCK"},   {&termios::c_iflag, IUTF8, "IUTF8"},
    {&termios::c_oflag, OPOST, "OPOST"},   {&termios::c_oflag, ONLCR, "ONLCR"},
    {&termios::c_cflag, PARENB, "PARENB"}, {&termios::c_cflag, CSIZE, "CSIZE"},
};

struct CharName {
  size_t index;  // into c_cc
  const char* name;
};

constexpr CharName kChars[] = {
    {VMIN, "VMIN"},     {VTIME, "VTIME"}, {VINTR, "VINTR"}, {VQUIT, "VQUIT"},   {VSUSP, "VSUSP"},
    {VERASE, "VERASE"}, {VKILL, "VKILL"}, {VEOF, "VEOF"},   {VSTART, "VSTART"}, {VSTOP, "VSTOP"},
};

void add(std::string& out, const std::string& entry) {
  // The separator goes before an entry, so the text never ends in one.
  if (!out.empty()) out += "; ";
  out += entry;
}

}  // namespace

std::string mode_difference(const termios& before, const termios& after) {
  std::string out;
  for (const FlagName& f : kFlags) {
    // Member access binds tighter than &, so this masks the chosen word down to the flag's own
    // bits.
    tcflag_t was = before.*f.field & f.bit;
    tcflag_t now = after.*f.field & f.bit;
    if (was == now) continue;
    // CSIZE is a field of several bits: a change there is neither on nor off.
    add(out, std::string(f.name) + (now == 0   ? " on -> off"
                                    : was == 0 ? " off -> on"
                                               : " changed"));
  }
  for (const CharName& c : kChars) {
    // The control characters are printed as numbers: a VMIN of 1 that became 0 gives "VMIN 1 ->
    // 0".
    if (before.c_cc[c.index] != after.c_cc[c.index]) {
      add(out, std::string(c.name) + ' ' + std::to_string(before.c_cc[c.index]) + " -> " +
                   std::to_string(after.c_cc[c.index]));
    }
  }
  return out;
}

}  // namespace e2e

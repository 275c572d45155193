#!/bin/sh
# The screens of menu.ini, one for each path through its menus, compared with
# the snapshots stored beside this script. Any difference is shown as a diff
# and fails the run (exit status 1): put it in your CI as it is.
#
#   sh check.sh            compare
#   sh check.sh --update   store the screens as they are now, after a change
#                          that is meant (then review the diff in git)
#
# QUORAL-SNAP must be on PATH.
set -eu
here=$(dirname "$0")
menu="$here/../menu.ini"
update=${1:-}
status=0

# A path: the snapshot's name and the keys typed before it is taken.
path() {
  name=$1 keys=$2
  if [ "$update" = --update ]; then
    quoral-snap --trim --keys "$keys" "$menu" >"$here/$name.txt" 2>/dev/null || true
  elif ! quoral-snap --trim --keys "$keys" "$menu" 2>/dev/null | diff -u "$here/$name.txt" -; then
    echo "$name: the screen after the keys \"$keys\" differs from $name.txt" >&2
    status=1
  fi
}

path menu-start ''      # the main menu
path menu-level '2'     # the menu that leaves with an exit code
path menu-back '1'      # back from the notice at the main menu

exit $status

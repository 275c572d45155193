#!/bin/sh
# The screens of menu.ini, one for each path through its menus, compared with
# the snapshots stored beside this script. Any difference is shown as a diff
# and fails the run (exit status 1); a run of QUORAL-SNAP that goes wrong
# (the program missing, a file it cannot read, an exit status other than the
# path's) fails it with status 2 and its messages. Put it in your CI as it is.
#
#   sh check.sh            compare
#   sh check.sh --update   store the screens as they are now, after a change
#                          that is meant (then review the diff in git); a
#                          snapshot is only ever replaced by a screen taken
#
# QUORAL-SNAP must be on PATH, or QUORAL_SNAP names it.
set -eu
here=$(dirname "$0")
menu="$here/../menu.ini"
snap=${QUORAL_SNAP:-quoral-snap}
update=${1:-}
case $update in
  '' | --update) ;;
  *)
    echo "usage: sh check.sh [--update]" >&2
    exit 2
    ;;
esac
if ! command -v "$snap" >/dev/null 2>&1; then
  echo "check.sh: $snap is not on PATH: install QUORAL, or set QUORAL_SNAP to the program" >&2
  exit 2
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0

# A path: the snapshot's name, the keys typed before it is taken, and the
# exit status of the run there (0, the default: it waits for a key).
path() {
  name=$1 keys=$2 expected=${3:-0}
  got=0
  "$snap" --trim --keys "$keys" "$menu" >"$scratch/screen" 2>"$scratch/messages" || got=$?
  if [ "$got" != "$expected" ] || [ ! -s "$scratch/screen" ]; then
    echo "$name: $snap ended with status $got, not $expected, after the keys \"$keys\":" >&2
    cat "$scratch/messages" >&2
    status=2
  elif [ "$update" = --update ]; then
    cp "$scratch/screen" "$here/$name.txt"
  elif ! diff -u "$here/$name.txt" "$scratch/screen"; then
    echo "$name: the screen after the keys \"$keys\" differs from $name.txt" >&2
    [ "$status" -eq 2 ] || status=1
  fi
}

path menu-start ''      # the main menu
path menu-level '2'     # the menu that leaves with an exit code
path menu-back '1'      # back from the notice at the main menu

exit $status

#!/bin/sh
# The example's snapshot recipe as a user copies it into a CI: with
# QUORAL-SNAP not on PATH, and with a run that goes wrong, it fails loudly,
# compare and --update alike, and leaves every snapshot as it was; with the
# program, --update stores what compare then finds the same.
set -eu
source_dir=$1 bin_dir=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
cp -R "$source_dir/examples" "$root/examples"
recipe=$root/examples/snapshots/check.sh
stored() { cat "$root"/examples/snapshots/*.txt | cksum; }
before=$(stored)

# A PATH with the tools the recipe uses and no QUORAL-SNAP.
tools=$root/tools
mkdir "$tools"
for tool in sh dirname mktemp rm cat cp diff; do ln -s "$(command -v "$tool")" "$tools/$tool"; done
for mode in "" --update; do
  if out=$(PATH=$tools sh "$recipe" $mode 2>&1); then
    fail "check.sh $mode succeeded without QUORAL-SNAP: $out"
  fi
  echo "$out" | grep -q "quoral-snap is not on PATH" || fail "check.sh $mode: no word of the missing program: $out"
done
[ "$(stored)" = "$before" ] || fail "the snapshots changed without QUORAL-SNAP"

# QUORAL-SNAP there, the command file gone: every path fails with its
# message, nothing is stored.
mv "$root/examples/menu.ini" "$root/menu.ini"
status=0
out=$(PATH=$bin_dir:$tools sh "$recipe" --update 2>&1) || status=$?
[ "$status" -eq 2 ] || fail "check.sh --update without menu.ini: status $status: $out"
echo "$out" | grep -q "no such file" || fail "check.sh --update: no message of QUORAL-SNAP: $out"
[ "$(stored)" = "$before" ] || fail "the snapshots changed on a failed run"
mv "$root/menu.ini" "$root/examples/menu.ini"

# The program and the file: --update stores the screens, compare agrees.
PATH=$bin_dir:$tools sh "$recipe" --update || fail "check.sh --update: status $?"
for snapshot in "$root"/examples/snapshots/*.txt; do
  [ -s "$snapshot" ] || fail "$snapshot is empty"
done
PATH=$bin_dir:$tools sh "$recipe" || fail "check.sh after --update: status $?"
echo "snapshot recipe: ok"

#!/bin/sh
# Installs the built tree into a scratch root with DESTDIR, builds the Debian
# package and unpacks it into another, and checks that the installed
# programs run and that the manual pages render without warnings.
set -eu
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

check_root() {
  r=$1
  for f in usr/bin/QUORAL usr/bin/VELTIS usr/bin/quoral usr/bin/veltis \
           usr/bin/QUORAL-CHECK usr/bin/quoral-check usr/bin/QUORAL-SNAP usr/bin/quoral-snap \
           usr/share/quoral/quoral.sh usr/share/doc/quoral/examples/QUORAL.INI; do
    [ -e "$r/$f" ] || fail "$f is not installed in $r"
  done
  [ -L "$r/usr/bin/quoral" ] || fail "quoral is not a link"
  [ -L "$r/usr/bin/quoral-check" ] || fail "quoral-check is not a link"
  [ -L "$r/usr/bin/quoral-snap" ] || fail "quoral-snap is not a link"
  # Without a terminal: the usage text on standard output, exit code 0.
  empty=$(mktemp -d -p "$root")
  out=$(cd "$empty" && setsid "$r/usr/bin/quoral" </dev/null 2>&1) || fail "QUORAL exit code $?"
  echo "$out" | grep -q "Syntax:  QUORAL filename" || fail "no usage text: $out"
  setsid "$r/usr/bin/VELTIS" </dev/null >/dev/null 2>&1 || fail "VELTIS exit code $?"
  # The checker over the installed examples: clean, exit code 0.
  out=$(setsid "$r/usr/bin/quoral-check" --werror "$r"/usr/share/doc/quoral/examples/*.ini \
    "$r"/usr/share/doc/quoral/examples/*.INI </dev/null 2>&1) || fail "QUORAL-CHECK exit code $?: $out"
  # The installed example's snapshots, with the installed QUORAL-SNAP.
  out=$(PATH="$r/usr/bin:$PATH" setsid sh "$r/usr/share/doc/quoral/examples/snapshots/check.sh" </dev/null 2>&1) ||
    fail "the example's snapshots: $out"
  for page in man1/QUORAL.1 man1/VELTIS.1 man5/quoral.5 man1/quoral.1 \
              man1/QUORAL-CHECK.1 man1/quoral-check.1 man1/QUORAL-SNAP.1 man1/quoral-snap.1; do
    file=$(ls "$r/usr/share/man/$page"* | head -n 1)
    warnings=$(cd "$r/usr/share/man" && MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
    (cd "$r/usr/share/man" && MANWIDTH=80 man -l "$file" 2>/dev/null) | grep -q . || fail "$page renders empty"
  done
}

DESTDIR="$root/destdir" cmake --install "$build" --prefix /usr >/dev/null
check_root "$root/destdir"

cpack --config "$build/CPackConfig.cmake" -B "$root/pkg" >/dev/null
deb=$(ls "$root"/pkg/*.deb)
dpkg-deb -f "$deb" Depends | grep -q libc6 || fail "the package declares no dependencies"
dpkg -x "$deb" "$root/pkgroot"
check_root "$root/pkgroot"
echo "install and package: ok"

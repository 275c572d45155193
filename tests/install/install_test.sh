#!/bin/sh
# Installs the built tree into a scratch root with DESTDIR, builds the Debian
# package, checks it with lintian, installs it with dpkg into a scratch root
# of its own and removes it again; in each root the installed programs run,
# the manual pages render without warnings, and the shell and editor files
# stand where the shells and editors look.
set -eu
. "$(dirname "$0")/scratch_root.sh"

check_root() {
  r=$1
  for f in usr/bin/QUORAL usr/bin/VELTIS usr/bin/quoral usr/bin/veltis \
           usr/bin/QUORAL-CHECK usr/bin/quoral-check usr/bin/QUORAL-SNAP usr/bin/quoral-snap \
           usr/share/quoral/quoral.sh usr/share/quoral/quoral.fish \
           usr/share/doc/quoral/examples/QUORAL.INI usr/share/doc/quoral/copyright \
           usr/share/doc/quoral/README.md usr/share/doc/quoral/docs/language.md \
           usr/share/bash-completion/completions/QUORAL usr/share/bash-completion/completions/quoral \
           usr/share/bash-completion/completions/QUORAL-CHECK \
           usr/share/bash-completion/completions/quoral-check \
           usr/share/bash-completion/completions/QUORAL-SNAP \
           usr/share/bash-completion/completions/quoral-snap \
           usr/share/fish/vendor_completions.d/QUORAL.fish usr/share/fish/vendor_completions.d/quoral.fish \
           usr/share/fish/vendor_completions.d/QUORAL-CHECK.fish \
           usr/share/fish/vendor_completions.d/quoral-check.fish \
           usr/share/fish/vendor_completions.d/QUORAL-SNAP.fish \
           usr/share/fish/vendor_completions.d/quoral-snap.fish \
           usr/share/zsh/vendor-completions/_quoral \
           usr/share/vim/vimfiles/syntax/quoral.vim usr/share/vim/vimfiles/ftplugin/quoral.vim \
           usr/share/vim/vimfiles/ftdetect/quoral.vim usr/share/vim/vimfiles/compiler/quoral.vim \
           usr/share/nano/quoral.nanorc; do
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
  for page in man1/QUORAL.1 man1/VELTIS.1 man5/quoral.5 man1/quoral.1 man1/veltis.1 \
              man1/QUORAL-CHECK.1 man1/quoral-check.1 man1/QUORAL-SNAP.1 man1/quoral-snap.1; do
    file=$r/usr/share/man/$page.gz
    [ -e "$file" ] || fail "$page is not installed compressed"
    warnings=$(cd "$r/usr/share/man" && MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
    (cd "$r/usr/share/man" && MANWIDTH=80 man -l "$file" 2>/dev/null) | grep -q . || fail "$page renders empty"
  done
}

# The four programs hardened and linked alike: position-independent, their
# relocations read-only once resolved at the start, the stack protector in,
# the same shared libraries (the C library alone: the C++ runtime is linked
# in); built with every hardening flag that dpkg-buildflags gives.
check_hardened() {
  r=$1
  needed_first=
  for p in QUORAL VELTIS QUORAL-CHECK QUORAL-SNAP; do
    f=$r/usr/bin/$p
    readelf -h "$f" | grep -q 'Type: *DYN' || fail "$p is not position-independent"
    readelf -lW "$f" | grep -q GNU_RELRO || fail "$p has no read-only relocations"
    readelf -dW "$f" | grep -Eq 'BIND_NOW|FLAGS_1.*NOW' || fail "$p resolves its relocations late"
    readelf --dyn-syms -W "$f" | grep -q __stack_chk_fail || fail "$p is built without the stack protector"
    needed=$(readelf -dW "$f" | awk '/NEEDED/ { print $5 }' | tr '\n' ' ')
    case $needed in *libstdc++*|*libgcc_s*) fail "$p links the C++ runtime as a shared library: $needed" ;; esac
    [ -z "$needed_first" ] && needed_first=$needed
    [ "$needed" = "$needed_first" ] || fail "$p needs $needed, QUORAL $needed_first"
  done
  if command -v dpkg-buildflags >/dev/null 2>&1; then
    command=$(grep '"command":.*checker/main.cpp' "$build/compile_commands.json" || true)
    for flag in $(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS); do
      case $flag in -g*|-O*|*prefix-map=*|-Wdate-time) continue ;; esac
      case $command in *" $flag "*) ;; *) fail "built without $flag, which dpkg-buildflags gives" ;; esac
    done
  fi
}

install_tree
check_root "$root/destdir"
check_hardened "$root/destdir"
# Under another prefix zsh's completion goes where zsh looks for local additions.
DESTDIR="$root/local" cmake --install "$build" --prefix /usr/local >/dev/null
[ -e "$root/local/usr/local/share/zsh/site-functions/_quoral" ] ||
  fail "zsh completion not in site-functions under /usr/local"

grep -q "^License: Expat" "$root/destdir/usr/share/doc/quoral/copyright" ||
  fail "the copyright file names no Expat licence"
grep -q "^Permission is hereby granted" "$(dirname "$0")/../../LICENSE" || fail "no Expat licence in LICENSE"

# No made-up maintainer: without one the package is refused, with the way to
# name one; the one given signs the control file and the changelog.
if out=$(cpack --config "$build/CPackConfig.cmake" -B "$root/nopkg" \
           -D CPACK_DEBIAN_PACKAGE_MAINTAINER= 2>&1); then
  fail "a package was built without a maintainer"
fi
echo "$out" | grep -q 'MAINTAINER="Name <address>"' || fail "no hint for the maintainer: $out"
maintainer="Package Tester <tester@example.org>"
cpack --config "$build/CPackConfig.cmake" -B "$root/pkg" \
  -D CPACK_DEBIAN_PACKAGE_MAINTAINER="$maintainer" >/dev/null
deb=$(ls "$root"/pkg/*.deb)
dpkg-deb -f "$deb" Depends | grep -q libc6 || fail "the package declares no dependencies"
[ "$(dpkg-deb -f "$deb" Maintainer)" = "$maintainer" ] || fail "maintainer: $(dpkg-deb -f "$deb" Maintainer)"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/quoral/changelog.gz | gzip -dc |
  grep -q "^ -- $maintainer  " || fail "the changelog is not signed by the maintainer"

# lintian: no error and no warning.
if command -v lintian >/dev/null 2>&1; then
  tags=$(lintian "$deb" 2>&1 | grep -E '^[EW]: ' || true)
  [ -z "$tags" ] || fail "lintian: $tags"
else
  echo "lintian is not installed: the package is not checked" >&2
fi

# dpkg into a scratch root: its database knows the host's run-time
# libraries, so that the package's dependencies are checked, not forced.
dpkg_root=$root/dpkgroot
mkdir -p "$dpkg_root/var/lib/dpkg/info" "$dpkg_root/var/lib/dpkg/updates"
libraries=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
# shellcheck disable=SC2086
dpkg-query --status $libraries >"$dpkg_root/var/lib/dpkg/status"
# shellcheck disable=SC2086
for p in $(dpkg-query -W -f '${binary:Package}\n' $libraries); do
  : >"$dpkg_root/var/lib/dpkg/info/$p.list"  # their files are the host's, not the root's
done
dpkg --root="$dpkg_root" --log=/dev/null --force-not-root -i "$deb" >/dev/null ||
  fail "dpkg could not install the package"
dpkg --root="$dpkg_root" -s quoral | grep -q "^Status: install ok installed" ||
  fail "the package is not installed"
check_root "$dpkg_root"
[ -e "$dpkg_root/usr/share/doc/quoral/changelog.gz" ] || fail "the package has no changelog"
check_hardened "$dpkg_root"
dpkg --root="$dpkg_root" --log=/dev/null --force-not-root --purge quoral >/dev/null ||
  fail "dpkg could not remove the package"
left=$(find "$dpkg_root" -path "$dpkg_root/var/lib/dpkg" -prune -o ! -type d -print)
[ -z "$left" ] || fail "left after removal: $left"
[ ! -e "$dpkg_root/usr" ] || fail "directories left after removal: $(find "$dpkg_root/usr")"
echo "install and package: ok"

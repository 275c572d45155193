# Sourced by the install tests: the build directory they were given, a
# scratch root that goes when the test ends, fail, and install_tree, which
# installs the build under $root/destdir as a package would and sets $share.
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

install_tree() {
  DESTDIR="$root/destdir" cmake --install "$build" --prefix /usr >/dev/null
  share=$root/destdir/usr/share
}

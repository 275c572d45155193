#!/bin/sh
# Installs the Debian packages that a step of the project needs and that are
# missing: "build" (the programs, `make`), "package" (the Debian package),
# "bench" (the benchmarks) or "test" (everything the tests use, the default).
# As root it runs apt-get; as another user it prints the one line to run and
# fails, so that make stops before a build that cannot work.
set -eu

step=${1:-test}
build="cmake make g++"
case $step in
  build) packages=$build optional="" ;;
  package) packages="$build dpkg-dev" optional="lintian" ;;
  bench) packages="$build libbenchmark-dev" optional="" ;;
  test)
    packages="$build pkg-config libgtest-dev libvterm-dev libbenchmark-dev bash zsh fish tmux screen bash-completion vim nano man-db dpkg-dev lintian clang libclang-rt-14-dev libxml2-dev libpng-dev fonts-dejavu-core"
    # Wanted, not needed: without it the browser test of QUORAL-SNAP's
    # pictures is skipped.
    optional="chromium"
    ;;
  *)
    echo "install-deps.sh: no step \"$step\": build, package, bench or test" >&2
    exit 2
    ;;
esac

# Elsewhere than on Debian and its kin the packages are the user's to find.
command -v dpkg-query >/dev/null 2>&1 || exit 0

missing_of() {
  missing=""
  for p in $1; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing="$missing $p"
    fi
  done
  echo "$missing"
}
missing=$(missing_of "$packages")
missing_optional=$(missing_of "$optional")
[ -z "$missing" ] && [ -z "$missing_optional" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=600 update -qq
  if [ -n "$missing" ]; then
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends $missing
  fi
  if [ -n "$missing_optional" ]; then
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends $missing_optional ||
      echo "Could not install$missing_optional: the tests that need it will be skipped" >&2
  fi
elif [ -n "$missing" ]; then
  echo "The $step step needs packages that are missing. Install them, then run make again:" >&2
  echo "  sudo apt-get install -y$missing$missing_optional" >&2
  exit 1
fi

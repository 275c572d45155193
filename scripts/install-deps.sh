#!/bin/sh
# Installs the Debian packages that the build and the tests need and that are
# missing. As root it runs apt-get; otherwise it prints the line to run.
set -eu

packages="cmake make g++ pkg-config libgtest-dev libvterm-dev libbenchmark-dev bash zsh fish tmux screen bash-completion vim nano man-db dpkg-dev lintian clang libclang-rt-14-dev libxml2-dev libpng-dev fonts-dejavu-core"
# Wanted, not needed: without it the browser test of QUORAL-SNAP's pictures
# is skipped.
optional="chromium"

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
  echo "Missing packages:$missing" >&2
  echo "Install them with:  sudo apt-get install -y$missing$missing_optional" >&2
  exit 1
fi

#!/bin/sh
# Installs the Debian packages that the build and the tests need and that are
# missing. As root it runs apt-get; otherwise it prints the line to run.
set -eu

packages="cmake make g++ pkg-config libgtest-dev libvterm-dev libbenchmark-dev bash zsh tmux screen man-db dpkg-dev clang libclang-rt-14-dev"

missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=600 update -qq
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends $missing
else
  echo "Missing packages:$missing" >&2
  echo "Install them with:  sudo apt-get install -y$missing" >&2
  exit 1
fi

#!/bin/sh
# Installs what the program benchmarks compare against and count with: the
# peers (dialog, whiptail, smenu, fzf), strace for the write calls, and awk.
# As root it runs apt-get for those missing; otherwise, or when a package
# cannot be had, it says so and the suite skips that peer.
set -u

packages="dialog whiptail smenu fzf strace mawk"

missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "bench: not root, so not installing:$missing (those peers are skipped)" >&2
  exit 0
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq >/dev/null 2>&1 || echo "bench: apt-get update failed; trying the lists at hand" >&2
for p in $missing; do
  apt-get install -y -qq --no-install-recommends "$p" >/dev/null 2>&1 ||
    echo "bench: could not install $p; skipped" >&2
done
exit 0

#!/bin/sh
# Installs the Debian packages the game, its build and its tests need, if any is missing.
# Nothing but Debian packages is fetched.
#
# With --check it installs nothing: it names the missing packages in one line on
# stderr and exits 1, or says nothing and exits 0.
set -eu

packages="cmake make g++ clang pkg-config liballegro4-dev libasound2-dev libgtest-dev libbenchmark-dev \
  libloadpng4-dev libenet-dev libmpfr-dev xvfb xdotool imagemagick x11-utils python3 gnuplot-nox \
  dpkg-dev lintian desktop-file-utils appstream mandoc groff-base iproute2 nftables vde-switch vde-wirefilter"

missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

if [ "${1:-}" = "--check" ]; then
  # Where there is no dpkg there is nothing to say about Debian packages.
  command -v dpkg-query >/dev/null 2>&1 || exit 0
  echo "vorlanth: missing Debian packages:$missing; \"make run\" or \"make deps\" installs them" >&2
  exit 1
fi

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
echo "Installing:$missing"
# A fresh machine's package lists may be empty.
$sudo apt-get -qq update
DEBIAN_FRONTEND=noninteractive $sudo apt-get -qq install -y --no-install-recommends $missing

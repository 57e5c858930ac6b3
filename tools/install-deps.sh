#!/bin/sh
# Installs the Debian packages the game, its build and its tests need, if any is missing.
# Nothing but Debian packages is fetched.
set -eu

packages="cmake make g++ pkg-config liballegro4-dev libgtest-dev libbenchmark-dev \
  libloadpng4-dev libenet-dev xvfb xdotool imagemagick x11-utils python3 gnuplot-nox"

missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
echo "Installing:$missing"
# A fresh machine's package lists may be empty.
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing

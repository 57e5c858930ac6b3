#!/bin/sh
# Renders the PNG sizes of the icon from vorlanth.svg. Run it after changing the SVG and
# commit the pictures: the build installs them as they are (needs rsvg-convert, from
# Debian's librsvg2-bin, and optipng when present).
set -eu
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert --width $size --height $size vorlanth.svg -o vorlanth-$size.png
  if command -v optipng >/dev/null; then optipng -quiet -o7 -strip all vorlanth-$size.png; fi
done

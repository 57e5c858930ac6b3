#!/usr/bin/env bash
# Installs into a temporary prefix, checks the Debian-style layout, then starts the
# installed launcher (from elsewhere) under its own X server and quits it with Escape.
set -euo pipefail
build_dir=$1
work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

prefix=$work/prefix
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

for f in bin/vorlanth share/games/vorlanth/vorlanth.dat share/applications/vorlanth.desktop \
         share/icons/hicolor/scalable/apps/vorlanth.svg; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
[ -x "$prefix/bin/vorlanth" ] || { echo "launcher is not executable"; exit 1; }
grep -q '^Exec=vorlanth$' "$prefix/share/applications/vorlanth.desktop"

# A display of our own: Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=:$(head -n 1 "$work/display")
export HOME=$work  # no sound configuration of the user's gets in the way

# Started from another folder: the launcher must find the data file by itself.
(cd / && exec "$prefix/bin/vorlanth") >"$work/out.txt" 2>&1 &
game_pid=$!

window=""
for _ in $(seq 100); do
  window=$(xdotool search --pid "$game_pid" 2>/dev/null | head -n 1 || true)
  [ -z "$window" ] && window=$(xdotool search --name vorlanth 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "the installed game opened no window:"; cat "$work/out.txt"; exit 1
fi
sleep 1
kill -0 "$game_pid" 2>/dev/null || { echo "the installed game stopped by itself:"; cat "$work/out.txt"; exit 1; }

xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool keydown --window "$window" Escape
status=0
for _ in $(seq 100); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
xdotool keyup Escape 2>/dev/null || true
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || { echo "the installed game ended with status $status"; cat "$work/out.txt"; exit 1; }
echo "installed game started from its launcher and quit with status 0"

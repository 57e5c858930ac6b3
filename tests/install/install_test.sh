#!/usr/bin/env bash
# Installs into a temporary prefix, checks the Debian-style layout, runs both installed
# programs from another folder (they must find the installed data file by themselves),
# starts the game the way the desktop entry does under its own X server and quits it
# with Escape, then removes what the install wrote, as `make uninstall` does.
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
# A component install writes its own manifest (install_manifest_Unspecified.txt), so the
# one `make uninstall` reads after a real install stays as it was.
manifest=$build_dir/install_manifest_Unspecified.txt
cmake --install "$build_dir" --prefix "$prefix" --component Unspecified >/dev/null

for f in games/vorlanth games/vorlanth-replay share/games/vorlanth/vorlanth.dat \
         share/applications/vorlanth.desktop share/metainfo/org.vorlanth.vorlanth.metainfo.xml \
         share/icons/hicolor/scalable/apps/vorlanth.svg share/icons/hicolor/48x48/apps/vorlanth.png \
         share/man/man6/vorlanth.6.gz share/man/man6/vorlanth-replay.6.gz \
         share/doc/vorlanth/copyright share/doc/vorlanth/changelog.gz; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
for f in games/vorlanth games/vorlanth-replay; do
  [ -x "$prefix/$f" ] || { echo "$f is not executable"; exit 1; }
done
# The entry's own command, the first Exec; the actions' follow.
exec_line=$(sed -n '/^Exec=/{s/^Exec=//p;q}' "$prefix/share/applications/vorlanth.desktop")
[ "$exec_line" = "$prefix/games/vorlanth --menu" ] || { echo "the desktop entry starts '$exec_line'"; exit 1; }

# From a folder without a data file: the installed one is found next to the programs.
mkdir "$work/elsewhere"
cd "$work/elsewhere"
version=$("$prefix/games/vorlanth" --version)
case $version in "vorlanth "[0-9]*) ;; *) echo "--version printed '$version'"; exit 1 ;; esac
frames=$(printf '5 W H\n' | "$prefix/games/vorlanth-replay" - | wc -l)
[ "$frames" -eq 5 ] || { echo "the installed replay tool traced $frames frames, not 5"; exit 1; }

# A display of our own: Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=:$(head -n 1 "$work/display")
export HOME=$work  # no sound configuration of the user's gets in the way

# The command and its option, as the desktop splits the line.
$exec_line >"$work/out.txt" 2>&1 &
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

# What the install wrote, removed as `make uninstall` removes it, leaves no file behind.
xargs -d '\n' rm -f < "$manifest"
rm -f "$manifest"
left=$(find "$prefix" ! -type d)
[ -z "$left" ] || { echo "left after the uninstall:"; echo "$left"; exit 1; }
echo "installed game found its data, started from its desktop entry, quit with status 0, and uninstalled"

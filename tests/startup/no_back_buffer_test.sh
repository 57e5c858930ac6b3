#!/usr/bin/env bash
# When the 640 x 480 back buffer cannot be created, the game says so and exits 1
# instead of running its frame loop on nothing: checked in the game's own window and
# in the headless start-up the replay tool shares.
set -euo pipefail
game=$1 replay=$2 data=$3 shim=$4
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The back buffer is the only allocation of exactly 640 x 480 pixels of 4 bytes.
export FAIL_ALLOC_SIZE=$((640 * 480 * 4))
fail=0

# Headless, at 32 bits per pixel.
echo 1 > "$work/one.keys"
status=0
LD_PRELOAD=$shim "$replay" --data "$data" --quiet "$work/one.keys" 2>"$work/replay.err" || status=$?
if [ "$status" -ne 1 ] || ! grep -q "back buffer" "$work/replay.err"; then
  echo "headless: status $status, message: $(cat "$work/replay.err")"; fail=1
fi

# The game on a 24-bit desktop (32 bits per pixel), its message box recorded by a
# stand-in for xmessage.
mkdir -p "$work/bin" "$work/home"
cat > "$work/bin/xmessage" <<EOS
#!/bin/sh
echo "\$*" >> "$work/message.txt"
exit 101
EOS
chmod +x "$work/bin/xmessage"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
cp "$data" "$work/vorlanth.dat"
status=0
(cd "$work" && DISPLAY=:$(head -n 1 "$work/display") HOME=$work/home PATH=$work/bin:$PATH \
   LD_PRELOAD=$shim timeout 30 "$game") >"$work/game.out" 2>&1 || status=$?
if [ "$status" -ne 1 ]; then
  echo "game: status $status (expected 1)"; cat "$work/game.out"; fail=1
elif ! grep -q "back buffer" "$work/message.txt" 2>/dev/null; then
  echo "game: no message about the back buffer; got: $(cat "$work/message.txt" 2>/dev/null)"; fail=1
fi
[ "$fail" -eq 0 ] && echo "without a back buffer the game and the tool say so and exit 1"
exit "$fail"

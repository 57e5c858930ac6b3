#!/bin/sh
# Rewrites the expected trace of every key script in this folder from the replay tool
# of a build, then says what changed.
#
#   tests/golden/regenerate.sh [BUILD_DIR]     (default: build)
#
# Only do this when a change of the game's behaviour is meant; read the report and the
# diff before committing the new traces.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
tool=$build/vorlanth-replay
data=$build/vorlanth.dat
python=${PYTHON:-python3}

if [ ! -x "$tool" ] || [ ! -f "$data" ]; then
    echo "regenerate.sh: build $tool and $data first (cmake --build $build)" >&2
    exit 1
fi

# Traces larger than this are stored compressed.
plain_limit=100000

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for script in "$here"/*.keys; do
    name=$(basename "$script" .keys)
    new=$work/$name.jsonl
    "$tool" --data "$data" --trace "$new" "$script"

    old=""
    for candidate in "$here/$name.jsonl" "$here/$name.jsonl.gz"; do
        if [ -f "$candidate" ]; then old=$candidate; fi
    done

    if [ -n "$old" ] && "$python" "$here/trace_diff.py" "$old" "$new" > "$work/report"; then
        echo "$name: unchanged"
        continue
    fi
    if [ -n "$old" ]; then
        echo "$name: $(cat "$work/report")"
    else
        echo "$name: new"
    fi

    rm -f "$here/$name.jsonl" "$here/$name.jsonl.gz"
    if [ "$(wc -c < "$new")" -gt "$plain_limit" ]; then
        gzip -n -9 -c "$new" > "$here/$name.jsonl.gz"
    else
        cp "$new" "$here/$name.jsonl"
    fi
done

git -C "$root" status --short -- tests/golden
git -C "$root" diff --stat -- tests/golden

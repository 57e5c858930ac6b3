#!/bin/sh
# A configure that fails, as on a machine without the game's library, names the
# missing package; the next plain `make`, with the library there, configures again
# and builds the two programs and the data file, and nothing else, although the
# failure left a cache behind. Neither it nor `make run` prints make's folder messages
# or the configure's probes: only what is built, and what the game says.
#
#   configure_recovers_test.sh SOURCE_DIR
set -eu
src=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vorlanth-build-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
build=$scratch/build

fail() {
  echo "FAIL: $1"
  for log in "$scratch"/*.log; do
    [ -f "$log" ] && { echo "--- $(basename "$log") (end)"; tail -n 25 "$log"; }
  done
  exit 1
}

# A dpkg-query that reports the packages named in $MISSING as not installed and every
# other one as installed, so what the build says does not depend on this machine.
mkdir "$scratch/bin"
cat > "$scratch/bin/dpkg-query" <<'STUB'
#!/bin/sh
for package; do :; done
case " $MISSING " in *" $package "*) exit 1 ;; esac
printf 'install ok installed'
STUB
chmod +x "$scratch/bin/dpkg-query"

# This test may run under `make test`: the inner make must not take the outer one's
# settings or job slots.
# Started in the checkout, as a player does; without a display, so that `make run`
# ends at once.
plain_make() {
  (cd "$src" && env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL -u DISPLAY PATH="$scratch/bin:$PATH" \
    make BUILD="$build" JOBS=4 "$@")
}

# 1. The library's pkg-config file out of sight, and its package reported missing.
if MISSING=liballegro4-dev PKG_CONFIG_LIBDIR='' PKG_CONFIG_PATH='' plain_make >"$scratch/first.log" 2>&1; then
  fail "make succeeded without the game's library"
fi
grep -q 'liballegro4-dev' "$scratch/first.log" || fail "make did not name the missing package"
grep -q '"make run" or "make deps" installs' "$scratch/first.log" || fail "make did not say what installs it"
[ -f "$build/CMakeCache.txt" ] && [ ! -f "$build/Makefile" ] ||
  fail "the failed configure did not leave a cache without build files"

# 2. Everything there again: plain make recovers, and has nothing to report missing.
MISSING='' plain_make >"$scratch/second.log" 2>&1 || fail "make after the failed configure did not build"
! grep -q 'missing Debian packages' "$scratch/second.log" || fail "make reported a package missing"
for f in vorlanth vorlanth.dat vorlanth-replay; do
  [ -s "$build/$f" ] || fail "make built no $f"
done
for f in tests/unit/vorlanth_unit_tests vorlanth-bench vorlanth-arena-match tests/fuzz/vorlanth-fuzz; do
  [ ! -e "$build/$f" ] || fail "plain make built $f too"
done

# Lines that are none of: the configure's one line, what is compiled and linked, the
# data file's check, the game's own words and make's line for its failed recipe.
noise() {
  grep -v -E '^(Configuring |\[ *[0-9]+%\] |check_data: |vorlanth: |make: \*\*\* \[Makefile:[0-9]+: run\] )' "$1" ||
    true
}
[ -z "$(noise "$scratch/second.log")" ] || fail "make printed more than what it built: $(noise "$scratch/second.log" | head -5)"

# 3. `make run` with nothing left to build and no display: the game's one line.
if MISSING='' plain_make run >"$scratch/run.log" 2>&1; then
  fail "make run without a display succeeded"
fi
grep -q '^vorlanth: could not open a display' "$scratch/run.log" || fail "make run did not start the game"
[ -z "$(noise "$scratch/run.log")" ] || fail "make run printed more than the game: $(noise "$scratch/run.log" | head -5)"
echo ok

#!/bin/sh
# After a CTest run, the summary of `make test` names each skipped test with the reason
# it gave, and no test that ran.
#
#   skipped_summary_test.sh SOURCE_DIR
set -eu
src=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vorlanth-skipped-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

mkdir "$scratch/project"
cat > "$scratch/project/CMakeLists.txt" <<'PROJECT'
cmake_minimum_required(VERSION 3.16)
project(skips NONE)
enable_testing()
add_test(NAME runs COMMAND sh -c "echo ok")
add_test(NAME fails COMMAND sh -c "echo wrong; exit 1")
add_test(NAME skips_saying_why COMMAND sh -c "echo looking; echo 'skipped: no frobnicator on this machine'; exit 77")
add_test(NAME skips_in_silence COMMAND sh -c "exit 77")
set_tests_properties(skips_saying_why skips_in_silence PROPERTIES SKIP_RETURN_CODE 77)
PROJECT
cmake -S "$scratch/project" -B "$scratch/build" >/dev/null
cd "$scratch/build"
ctest --output-junit results.xml >/dev/null 2>&1 || true
summary=$(python3 "$src/tools/skipped_tests.py" results.xml)
expected="Skipped, and why:
  skips_saying_why: no frobnicator on this machine
  skips_in_silence: SKIP_RETURN_CODE=77"
if [ "$summary" != "$expected" ]; then
  echo "FAIL: the summary is"
  echo "$summary"
  exit 1
fi
echo ok

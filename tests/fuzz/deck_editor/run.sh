#!/usr/bin/env bash
# Builds the deck fuzzer with clang and libFuzzer and gives it a short run from seeds made of
# the deck fixtures. Exit code 77 tells ctest that the step was skipped (no clang or libFuzzer).
# Arguments: source tree, build directory.
set -euo pipefail
src=$1
build=$2

source "$src/tests/fuzz/require_libfuzzer.sh" "$build"

cmake -S "$src/tests/fuzz/deck_editor" -B "$build" -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQOR_SOURCE_DIR="$src" >/dev/null
cmake --build "$build" -j3 >/dev/null

# Seeds: each fixture deck with each fixture type file (split byte 0x80 is about half way,
# which the fuzzer soon moves).
corpus=$build/corpus
rm -rf "$corpus"
mkdir -p "$corpus"
fixtures=$src/tests/fixtures/deck_editor
n=0
for deck in "$fixtures"/*.DCK "$fixtures"/*.QPD "$fixtures"/seeds/*.DCK; do
  [ -f "$deck" ] || continue
  for info in "$fixtures"/INFO/*.INF; do
    n=$((n + 1))
    { printf '\x80\x00'; cat "$deck" "$info"; } >"$corpus/seed$n"
  done
done

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$build/deck_fuzz" -seed=1 -runs=20000 -max_total_time=45 -max_len=4096 -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 "$corpus"

#!/usr/bin/env bash
# Builds the deck editor's reader fuzzer with clang and libFuzzer and gives it a short run from
# seeds made of the demo's annotated decks and choice files. Exit code 77 tells ctest that the
# step was skipped (no clang or libFuzzer).
# Arguments: source tree, build directory.
set -euo pipefail
src=$1
build=$2

source "$src/tests/fuzz/require_libfuzzer.sh" "$build"

cmake -S "$src/tests/fuzz/qorpad" -B "$build" -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQOR_SOURCE_DIR="$src" >/dev/null
cmake --build "$build" -j3 >/dev/null

# Seeds: each annotated deck of the demo with each of its choice files (split byte 0xC0: the
# deck is the larger part).
corpus=$build/corpus
rm -rf "$corpus"
mkdir -p "$corpus"
demo=$src/resources/demo
n=0
for deck in "$demo"/*.QPD; do
  for choices in "$demo"/*.CHO; do
    n=$((n + 1))
    { printf '\xc0'; cat "$deck" "$choices"; } >"$corpus/seed$n"
  done
done

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$build/qorpad_fuzz" -seed=1 -runs=20000 -max_total_time=45 -max_len=8192 -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 "$corpus"

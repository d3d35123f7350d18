#!/usr/bin/env bash
# Builds the kernel fuzzer with clang and libFuzzer and gives it a short run from seeds made of
# the demo decks and the kernel's fixtures. Exit code 77 tells ctest that the step was skipped
# (no clang or libFuzzer).
# Arguments: source tree, build directory.
set -euo pipefail
src=$1
build=$2

source "$src/tests/fuzz/require_libfuzzer.sh" "$build"

cmake -S "$src/tests/fuzz/kernel" -B "$build" -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQOR_SOURCE_DIR="$src" >/dev/null
cmake --build "$build" -j3 >/dev/null

corpus=$build/corpus
rm -rf "$corpus"
mkdir -p "$corpus"
for deck in "$src"/resources/demo/*.DCK "$src"/tests/fixtures/kernel/*; do
  [ -f "$deck" ] && cp "$deck" "$corpus/"
done

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$build/kernel_fuzz" -seed=1 -runs=20000 -max_total_time=45 -max_len=8192 -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 "$corpus"

#!/usr/bin/env bash
# Runs the fuzz targets that the fuzz project built, one after another.
#   run.sh [--seed=N] FUZZ_BUILD_DIR SECONDS [TARGET...]
# SECONDS is the time of the whole run, shared equally by the targets named (all of them when
# none is named). Each target starts from its kept corpus (FUZZ_BUILD_DIR/corpus/NAME, where new
# inputs are added) and its seeds; an input that breaks a promise, leaks, hangs or exceeds the
# memory limit is saved under FUZZ_BUILD_DIR/artifacts/NAME/ and fails the run. A summary of
# executions and coverage per target ends the output.
set -euo pipefail

seed=0
if [[ ${1:-} == --seed=* ]]; then
  seed=${1#--seed=}
  shift
fi
build=${1:?fuzz build directory}
seconds=${2:?seconds}
shift 2
list=$build/fuzz-targets.txt
[ -f "$list" ] || { echo "No fuzz targets in $build (is the fuzz project built?)" >&2; exit 1; }

declare -a names exes seeddirs options
while IFS=$'\t' read -r name exe seeds opts; do
  [ -n "$name" ] || continue
  if [ $# -gt 0 ]; then
    wanted=0
    for t in "$@"; do [ "$t" = "$name" ] && wanted=1; done
    [ $wanted = 1 ] || continue
  fi
  names+=("$name")
  exes+=("$exe")
  seeddirs+=("$seeds")
  options+=("$opts")
done <"$list"
count=${#names[@]}
[ "$count" -gt 0 ] || { echo "No fuzz target named $*" >&2; exit 1; }
each=$((seconds / count))
[ "$each" -ge 1 ] || each=1

# Reports of every sanitizer end the target's run at once; leaks are looked for after each input.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

summary=""
failed=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  corpus=$build/corpus/$name
  artifacts=$build/artifacts/$name/
  mkdir -p "$corpus" "$artifacts"
  log=$build/logs/$name.log
  mkdir -p "$(dirname "$log")"
  inputs=("$corpus")
  [ -d "${seeddirs[$i]}" ] && inputs+=("${seeddirs[$i]}")
  echo "== $name: $each s"
  # shellcheck disable=SC2086 # the target's options are separate words
  if "${exes[$i]}" -seed="$seed" -max_total_time="$each" -timeout=10 -rss_limit_mb=2048 \
      -malloc_limit_mb=512 -print_final_stats=1 -artifact_prefix="$artifacts" \
      ${options[$i]} "${inputs[@]}" >"$log" 2>&1; then
    result=ok
  else
    result=FAILED
    failed=1
    tail -n 60 "$log"
    echo "The input that failed is in $artifacts: copy it into" \
      "tests/fuzz/$name/regressions/ (a fixture of fuzz_${name}_replay) and mend the reader."
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*' || true)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*' || true)
  units=$(find "$corpus" -type f | wc -l)
  summary+=$(printf '%-14s %-6s runs %10s  cov %6s  ft %7s  corpus %6s' "$name" "$result" \
    "${runs:-?}" "${cov:-?}" "${ft:-?}" "$units")$'\n'
done
echo
echo "Fuzz targets ($each s each):"
printf '%s' "$summary"
exit $failed

#!/usr/bin/env bash
# Runs the test suite of a build made with QOR_SANITIZE (make test-sanitized). Every sanitizer
# report fails the run, also one of a program that a test starts (the runner, the kernel's
# driver) and whose exit code the test may expect to be 1 anyway: the reports are written to
# files, which are shown and counted at the end.
# Arguments: build directory, parallel jobs.
set -uo pipefail
build=$(cd "$1" && pwd)
jobs=$2
src=$(cd "$(dirname "$0")/.." && pwd)
reports=$build/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1:log_path=$reports/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan"
export LSAN_OPTIONS="suppressions=$src/scripts/lsan.supp:print_suppressions=0"

cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs"
status=$?

shopt -s nullglob
found=("$reports"/*)
if [ ${#found[@]} -gt 0 ]; then
  for f in "${found[@]}"; do
    echo "==== $f"
    cat "$f"
  done
  echo "${#found[@]} sanitizer report(s): the sanitized test run fails." >&2
  status=1
fi
exit $status

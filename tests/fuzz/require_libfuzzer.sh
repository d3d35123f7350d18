# Sourced by the fuzz steps: ends the step with exit code 77 (skipped, for ctest) unless clang++
# can build a libFuzzer target. Argument: the step's build directory, made here.
if ! command -v clang++ >/dev/null; then
  echo "clang++ is not installed: the fuzz step is skipped"
  exit 77
fi
mkdir -p "$1"
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$1/probe.cpp"
if ! clang++ -fsanitize=fuzzer "$1/probe.cpp" -o "$1/probe" 2>/dev/null; then
  echo "libFuzzer is not available to clang++: the fuzz step is skipped"
  exit 77
fi

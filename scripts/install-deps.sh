#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the demo need; with --bench also
# what only the benchmarks compare against (make bench). Does nothing when all of them are
# already there.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev
  libwmf-dev fonts-urw-base35
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev lld
  fonts-dejavu-core poppler-utils
  valgrind xvfb less
)
# The anchors the benchmarks measure against: pandas for the result file reader, gnuplot's png
# and pngcairo terminals for the plot.
[ "${1:-}" = --bench ] && packages+=(python3-pandas gnuplot-nox)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Builds examples/ the two ways a program takes the list control, with the Windows tool chain:
# through add_subdirectory of this source tree (no GoogleTest, no Python), and through
# find_package from a prefix that the Windows build was installed into; then runs each build's
# program briefly under Wine (--self-test: it sorts, checks and quits).
#   example-builds.sh <windows build dir>    (the build done; a display and a Wine server up)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
out=$build/examples
toolchain=$root/cmake/toolchain-mingw64.cmake
jobs=$(nproc)
rm -rf "$out"

# add_subdirectory: only the libraries are configured, so neither GoogleTest nor Python is asked for.
cmake -S "$root/examples" -B "$out/subdirectory" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DPELLORAN_SOURCE_DIR="$root" >/dev/null
cmake --build "$out/subdirectory" -j "$jobs" >/dev/null

# find_package from an installed prefix.
cmake --install "$build" --prefix "$out/prefix" >/dev/null
cmake -S "$root/examples" -B "$out/installed" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$out/prefix" >/dev/null
cmake --build "$out/installed" -j "$jobs" >/dev/null

passed=0 failed=0
for way in subdirectory installed; do
  if "$root/scripts/wine-exec.sh" "$WINEPREFIX" "$out/$way/list_example.exe" --self-test \
      </dev/null >/dev/null 2>&1; then
    echo "example ($way): built and ran"
    passed=$((passed + 1))
  else
    echo "example ($way): built, but its self-test failed" >&2
    failed=$((failed + 1))
  fi
done
echo "examples: $passed of 2 built and ran"
[[ $failed -eq 0 ]]

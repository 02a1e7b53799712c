#!/usr/bin/env bash
# Checks the sources' layout (scripts/check-format.sh), builds both presets and runs every test: the
# portable code natively under the sanitizers, then the Windows code once more through clang with
# stricter warnings (scripts/clang-check.sh), then the example program built the two ways a program
# takes the list (scripts/example-builds.sh) and the Windows build under Wine on a virtual display of
# its own when none is set, then at three more DPIs (scripts/dpi-tests.sh). The API reference is
# generated on the way.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
# shellcheck source=lib/session.sh
source "$root/scripts/lib/session.sh"
trap session_stop EXIT
cd "$root"
jobs=$(nproc)
"$root/scripts/check-format.sh"

cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
ctest --preset native -j "$jobs"
cmake --build --preset native --target docs
# A few seconds of fuzzing per target on top of the corpus the native tests replayed.
"$root/scripts/fuzz.sh" 3

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
"$root/scripts/clang-check.sh" "$root/build/windows"
session_start_display
session_start_wine "$root/build/windows/wineprefix"
"$root/scripts/example-builds.sh" "$root/build/windows"
ctest --preset windows -j "$jobs"
# The same prefix at 120, 144 and 192 DPI, once the tests above let go of it.
"$root/scripts/dpi-tests.sh" "$root/build/windows"

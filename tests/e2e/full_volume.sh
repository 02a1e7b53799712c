#!/usr/bin/env bash
# Runs the full-volume case of the end-to-end tests on a small tmpfs of its own, which needs the
# right to mount (root, as in CI). When mounting is refused the test says so and reports itself
# skipped rather than passing.
# Usage: full_volume.sh <wine-exec.sh> <wine prefix> <e2e test program>
set -uo pipefail
dir=$(mktemp -d /tmp/pelloran-full-volume-XXXXXX)
if ! error=$(mount -t tmpfs -o size=4m tmpfs "$dir" 2>&1); then
  echo "full-volume test NOT RUN: mounting a tmpfs was refused: ${error:-no reason given}"
  rmdir "$dir"
  exit 77
fi
trap 'umount "$dir"; rmdir "$dir"' EXIT
PELLORAN_FULL_VOLUME="$dir" "$1" "$2" "$3" --gtest_filter='FullVolume.*'

#!/usr/bin/env bash
# Builds the tag editor and opens it on the given paths under Wine. Linux paths are handed over as
# the Windows paths Wine maps them to. Without a display it starts a virtual one, saves a screenshot
# of the open dialog, prints the screenshot's path and closes the program again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
# shellcheck source=lib/session.sh
source "$root/scripts/lib/session.sh"
trap session_stop EXIT
cd "$root"

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)" --target pelloran >/dev/null

headless=0
[[ -n "${DISPLAY:-}" ]] || headless=1
session_start_display
session_start_wine "$root/build/windows/wineprefix"

args=()
for p in "$@"; do
  if [[ -e "$p" ]]; then
    args+=("$(winepath -w "$(realpath -s "$p")")")
  else
    args+=("$p")
  fi
done

exe="$root/build/windows/app/pelloran.exe"
if [[ $headless -eq 0 ]]; then
  set +e
  wine "$exe" "${args[@]}"
  code=$?
  set -e
  echo "pelloran exited with $code"
  exit "$code"
fi

wine "$exe" "${args[@]}" </dev/null >/dev/null 2>&1 &
for ((i = 0; i < 200; i++)); do
  xwininfo -root -tree 2>/dev/null | grep -q '"Pelloran"' && break
  sleep 0.1
done
sleep 1
shot=${PELLORAN_SCREENSHOT:-$root/build/pelloran-screenshot.png}
import -display "$DISPLAY" -window root "$shot"
echo "screenshot of the open dialog: $shot"

#!/usr/bin/env bash
# dpi-tests.sh <windows build dir>: the programs at 120, 144 and 192 DPI, then 96 again. Wine fixes
# the DPI at start-up (HKCU\Control Panel\Desktop LogPixels, read when the Wine server starts), so
# each DPI is set in the session's one prefix and the server restarted, which costs no prefix of
# its own. At each DPI the list's DPI test runs (sizes, pixels and a change in process), then the
# showcase's under real input (its cell editors and a column drag, read back from the screen), and
# screenshots of the showcase, its editors and drag, and of the tag editor go to
# <build dir>/dpi-shots/. Runs inside a session (scripts/lib/session.sh: DISPLAY and WINEPREFIX
# set, no other Wine program running) and leaves the prefix at 96 DPI with its server up again.
set -euo pipefail
build=$(realpath "$1")
: "${DISPLAY:?dpi-tests: needs a display}" "${WINEPREFIX:?dpi-tests: needs a Wine prefix}"
shots=$build/dpi-shots
mkdir -p "$shots"

restart_at() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
    </dev/null >/dev/null 2>&1
  wineserver -k </dev/null >/dev/null 2>&1 || true
  wineserver -w </dev/null >/dev/null 2>&1 || true
  wineserver -p </dev/null >/dev/null 2>&1 || true
}
trap 'restart_at 96' EXIT

# A window of this title shown, then the whole display saved; false when it never shows.
screenshot_of() {
  local title=$1 shot=$2 i
  for ((i = 0; i < 100; i++)); do
    xwininfo -root -tree 2>/dev/null | grep -q "\"$title" && break
    sleep 0.1
  done
  ((i < 100)) || return 1
  sleep 1
  import -display "$DISPLAY" -window root "$shot"
}

# Two tagged files for the editor, their streams as Wine keeps them (a sibling file).
files=$(mktemp -d)
trap 'restart_at 96; rm -rf "$files"' EXIT
printf 'holiday work year:2024 place:Lisbon' >"$files/a.txt:Tags"
printf 'holiday family' >"$files/b.txt:Tags"
touch "$files/a.txt" "$files/b.txt"

passed=0 failed=0
# check <what> <command...>: counts the command's success.
check() {
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "dpi-tests: $what failed"
  fi
}
for dpi in 120 144 192 96; do
  restart_at "$dpi"
  echo "dpi-tests: $dpi DPI"
  check "the list's DPI test at $dpi DPI" \
    env PELLORAN_EXPECT_DPI="$dpi" \
    wine "$build/tests/listctrl_dpi/listctrl_dpi_test.exe" --gtest_brief=1 </dev/null
  check "the showcase's editors and drag at $dpi DPI" \
    env PAINT_TEST_SHOTS="$(winepath -w "$shots")" \
    wine "$build/tests/listctrl_dpi/listctrl_showcase_dpi_test.exe" --gtest_brief=1 </dev/null
  wine "$build/showcase/showcase.exe" </dev/null >/dev/null 2>&1 &
  check "the showcase at $dpi DPI" screenshot_of "Pelloran list showcase" "$shots/showcase_$dpi.png"
  wineserver -k </dev/null >/dev/null 2>&1 || true
  wait || true
  wine "$build/app/pelloran.exe" "$(winepath -w "$files/a.txt")" "$(winepath -w "$files/b.txt")" \
    </dev/null >/dev/null 2>&1 &
  check "the tag editor at $dpi DPI" screenshot_of "Pelloran" "$shots/editor_$dpi.png"
  wineserver -k </dev/null >/dev/null 2>&1 || true
  wait || true
done
for bmp in "$shots"/dpi_*.bmp; do
  [[ -e "$bmp" ]] && convert "$bmp" -alpha off "${bmp%.bmp}.png" && rm -f "$bmp"
done
echo "dpi-tests: screenshots in $shots"
echo "dpi-tests: $passed passed, $failed failed"
((failed == 0))

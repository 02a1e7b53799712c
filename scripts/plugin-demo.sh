#!/usr/bin/env bash
# Makes a few demo files and folders with tags (in build/plugin-demo, or the folder given) and
# prints what Total Commander's columns and the plugin's search show for them, through a small host
# that loads pelloran.wdx64 as the file manager does. The tags are set through the plugin itself,
# as the file manager's "Change attributes" dialog sets them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
# shellcheck source=lib/session.sh
source "$root/scripts/lib/session.sh"
trap session_stop EXIT
cd "$root"

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)" --target pelloran_columns >/dev/null
session_start_wine "$root/build/windows/wineprefix"

demo=${1:-$root/build/plugin-demo}
rm -rf "$demo"
mkdir -p "$demo/Apollo plans"
for f in report.pdf notes.txt photo.jpg budget.xlsx untagged.txt; do
  echo "content of $f" >"$demo/$f"
done
host="$root/build/windows/plugin/pelloran_columns.exe"
win() { winepath -w "$demo/$1"; }
set_tags() { wine "$host" --set "$1" "$(win "$2")"; }

set_tags "urgent project:apollo due=friday" report.pdf
set_tags "urgently later" notes.txt
set_tags "holiday city:Zürich year=2025" photo.jpg
set_tags "project:mars urgent urgent" budget.xlsx
set_tags "project:apollo" "Apollo plans"

names=("Apollo plans" budget.xlsx notes.txt photo.jpg report.pdf untagged.txt)
paths=()
for n in "${names[@]}"; do paths+=("$(win "$n")"); done
wine "$host" "${paths[@]}"
echo "Tags has urgent:"
wine "$host" --has urgent "${paths[@]}" | sed 's/^/    /'
echo "Tags has project:apollo:"
wine "$host" --has project:apollo "${paths[@]}" | sed 's/^/    /'
echo "Tags !has urgent:"
wine "$host" --hasnot urgent "${paths[@]}" | sed 's/^/    /'

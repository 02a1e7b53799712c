#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (ASan and UBSan) and fuzzes each for the given
# number of seconds (default 3), starting from the seed corpus in fuzz/corpus, which it does not
# change. Prints each target's executions. Usage: fuzz.sh [seconds] [target ...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-3}
shift || true
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for file in "$root"/fuzz/*Fuzz.cpp; do
    targets+=("$(basename "$file" .cpp)")
  done
fi
out="$root/build/fuzz"
mkdir -p "$out"

# The whole tag store with its POSIX side, the editor's layout text, and the base layer's headers.
sources=("$root/app/DialogLayout.cpp")
for file in "$root"/tagstore/src/*.cpp; do
  [[ $(basename "$file") == TagPlatformWin32.cpp ]] || sources+=("$file")
done
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
       -I "$root/tagstore/include" -I "$root/base/include" -I "$root/app")

# Built side by side, each only when a source is newer than it.
for target in "${targets[@]}"; do
  exe="$out/$target"
  if [[ ! -x "$exe" || -n $(find "$root/fuzz" "$root/tagstore" "$root/base" "$root/app" \
        -newer "$exe" -name '*.[ch]*' -print -quit) ]]; then
    clang++ "${flags[@]}" "$root/fuzz/$target.cpp" "${sources[@]}" -o "$exe" &
  fi
done
for job in $(jobs -p); do
  wait "$job"
done

for target in "${targets[@]}"; do
  exe="$out/$target"
  work="$out/$target.corpus"
  mkdir -p "$work"
  log="$out/$target.log"
  if ! "$exe" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$out/$target-" \
      "$work" "$root/fuzz/corpus/$target" >"$log" 2>&1; then
    tail -40 "$log"
    echo "fuzz: $target found a failing input (see $out)" >&2
    exit 1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  echo "fuzz: $target ran $runs inputs in ${seconds}s without a failure"
done

#!/usr/bin/env bash
# Compiles every product and test source of the Windows build a second time, with clang for the
# same target and stricter warnings as errors, producing nothing (-fsyntax-only). MSVC cannot run
# here; clang stands in for it and catches what GCC lets through (shadowed members, GNU-only
# constructs). Sources and flags come from the Windows build's compile_commands.json, so a new
# source is checked without being listed here.
#
#     scripts/clang-check.sh [build dir, default build/windows]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/windows}
commands=$build/compile_commands.json
if [[ ! -f "$commands" ]]; then
  echo "clang-check: no $commands; configure the windows preset first" >&2
  exit 1
fi

# clang does not find mingw-w64's libstdc++ by itself: its headers are named explicitly.
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
cxx_include=$gcc_dir/include/c++
if [[ ! -d "$cxx_include" ]]; then
  echo "clang-check: no libstdc++ headers in $cxx_include" >&2
  exit 1
fi
flags=(--target=x86_64-w64-mingw32 -std=c++20 -fsyntax-only
       -isystem "$cxx_include" -isystem "$cxx_include/x86_64-w64-mingw32"
       -Wall -Wextra -Wshadow-all -Wpedantic -Werror)

# One shell command per source of this tree (GoogleTest's own sources are not ours to fix): into
# the source's build directory, then clang with the build's own arguments, less the compiler, the
# output and -c.
python3 - "$commands" "$root" "${flags[@]}" >"$build/clang-check.commands" <<'EOF'
import json, shlex, sys
entries = json.load(open(sys.argv[1]))
root = sys.argv[2].rstrip("/") + "/"
flags = sys.argv[3:]
for entry in entries:
    if not entry["file"].startswith(root):
        continue
    args = entry.get("arguments") or shlex.split(entry["command"])
    kept, skip = [], False
    for arg in args[1:]:
        if skip:
            skip = False
        elif arg == "-o":
            skip = True
        elif arg != "-c":
            kept.append(arg)
    print("cd", shlex.quote(entry["directory"]), "&& clang++", shlex.join(flags + kept))
EOF

count=$(wc -l <"$build/clang-check.commands")
if ! xargs -d '\n' -P "$(nproc)" -I '{}' bash -c '{}' <"$build/clang-check.commands"; then
  echo "clang-check: clang found faults (above)" >&2
  exit 1
fi
echo "clang-check: $count sources compile with clang -Wall -Wextra -Wshadow-all -Wpedantic -Werror"

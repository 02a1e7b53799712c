#!/usr/bin/env bash
# Checks that every C++ source of the tree is laid out as the repository's .clang-format says,
# with clang-format 14 (another version lays some constructs out differently). Changes nothing;
# the offending lines are printed. `clang-format-14 -i <file>` mends a file.
#
#     scripts/check-format.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
format=$(command -v clang-format-14 || true)
if [[ -z "$format" ]]; then
  echo "check-format: clang-format-14 is missing (scripts/setup.sh installs it)" >&2
  exit 1
fi

# Tracked and new files alike, the build trees and ignored files left out; outside a git checkout
# every source below the root.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t sources < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' |
                         xargs -0 -r ls -d 2>/dev/null)
else
  mapfile -t sources < <(find . -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print)
fi
if ! "$format" --dry-run -Werror --style=file "${sources[@]}"; then
  echo "check-format: the files above differ from .clang-format" >&2
  exit 1
fi

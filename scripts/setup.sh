#!/usr/bin/env bash
# Installs what the builds and tests need from Debian's packages. Idempotent: when everything is
# there it only asks dpkg, which takes a fraction of a second.
set -euo pipefail

packages=(
  cmake g++ make
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
  g++-mingw-w64-i686 binutils-mingw-w64-i686
  wine64 fonts-wine xvfb x11-utils imagemagick
  googletest python3 clang libclang-rt-14-dev doxygen clang-format-14
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "setup: installing ${missing[*]}" >&2
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo -n)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq </dev/null >/dev/null
"${sudo[@]}" apt-get install -y -qq "${missing[@]}" </dev/null >/dev/null

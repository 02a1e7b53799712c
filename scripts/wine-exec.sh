#!/usr/bin/env bash
# Runs a Windows program under Wine in the given prefix: wine-exec.sh <prefix> <program.exe> [args...]
# Used by ctest as the cross-compiling emulator and by the run and test scripts.
set -euo pipefail
export WINEPREFIX=$1
shift
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exec wine "$@"

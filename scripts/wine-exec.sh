#!/usr/bin/env bash
# Runs a Windows program under Wine in the given prefix: wine-exec.sh <prefix> <program.exe> [args...]
# Used by ctest as the cross-compiling emulator and by the run and test scripts.
set -euo pipefail
export WINEPREFIX=$1
shift
export WINEDEBUG=${WINEDEBUG:--all}
# winedbg is kept from starting on a crash: with a display it would wait for a click forever.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winedbg.exe=d}
exec wine "$@"

# Sourced by the run and test scripts: a virtual display when none is set, and a Wine server for a
# prefix, both stopped again by session_stop (the scripts call it on exit). Xvfb and wineserver
# outlive the command that starts them, so everything started here is stopped here.

session_xvfb_pid=
session_wineprefix=

# session_start_display: starts Xvfb when DISPLAY is empty and exports DISPLAY.
session_start_display() {
  [[ -n "${DISPLAY:-}" ]] && return 0
  local fdfile
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fdfile" </dev/null >/dev/null 2>&1 &
  session_xvfb_pid=$!
  local i
  for ((i = 0; i < 100; i++)); do
    [[ -s "$fdfile" ]] && break
    sleep 0.1
  done
  export DISPLAY=":$(tr -dc 0-9 <"$fdfile")"
  rm -f "$fdfile"
  [[ "$DISPLAY" != ":" ]] || { echo "session: Xvfb did not start" >&2; return 1; }
}

# session_start_wine <prefix>: creates the prefix on first use and keeps one server up for it.
session_start_wine() {
  session_wineprefix=$1
  mkdir -p "$session_wineprefix"
  export WINEPREFIX=$session_wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
  wineserver -p </dev/null >/dev/null 2>&1 || true
  # The first Wine process starts the prefix's services (winedevice and friends), which inherit its
  # standard output and outlive it. Starting them here, pointed at /dev/null, keeps them from holding
  # a test runner's pipes open.
  wineboot --init </dev/null >/dev/null 2>&1 || true
  # Xvfb has no window manager, and Wine waits 2 s for one whenever a managed top-level window is
  # hidden or destroyed. Unmanaged windows skip that wait.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1 || true
}

session_stop() {
  if [[ -n "$session_wineprefix" ]]; then
    WINEPREFIX=$session_wineprefix wineserver -k </dev/null >/dev/null 2>&1 || true
    WINEPREFIX=$session_wineprefix wineserver -w </dev/null >/dev/null 2>&1 || true
    session_wineprefix=
  fi
  if [[ -n "$session_xvfb_pid" ]]; then
    kill "$session_xvfb_pid" 2>/dev/null || true
    wait "$session_xvfb_pid" 2>/dev/null || true
    session_xvfb_pid=
  fi
}

#!/usr/bin/env bash
# Runs a command on the current X display (DISPLAY) with openbox managing its
# windows: for the tests of how our windows stack and take the focus.
#
# Without a window manager the tests that need one would skip themselves,
# and the run would pass without having looked at what it is for: the
# command runs only once openbox has taken the display. On a loaded machine
# openbox can take many seconds to start; it is waited for up to
# WM_READY_SECONDS (60 unless set), by the clock, and started once more if it
# did not take the display or ended.
set -euo pipefail
ready_seconds=${WM_READY_SECONDS:-60}
log=$(mktemp)
wm=
trap 'if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi; rm -f "$log"' EXIT

# The window a property of the given window names ("window id # 0x...").
named_window() {
  xprop "$@" 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-fA-F]*\).*/\1/p'
}

# Openbox has taken the display once it names its check window on the root
# window, that window names itself back (a stale name left by a window
# manager that ended does not), and it has worked out the screen's free area
# (the tests read it).
taken() {
  local check
  check=$(named_window -root _NET_SUPPORTING_WM_CHECK)
  [ -n "$check" ] || return 1
  [ "$(named_window -id "$check" _NET_SUPPORTING_WM_CHECK)" = "$check" ] || return 1
  xprop -root _NET_WORKAREA 2>/dev/null | grep -q '= *[0-9]'
}

start_window_manager() {
  openbox --sm-disable >"$log" 2>&1 &
  wm=$!
  local deadline=$((SECONDS + ready_seconds))
  while [ "$SECONDS" -lt "$deadline" ]; do
    if taken; then return 0; fi
    if ! kill -0 "$wm" 2>/dev/null; then
      echo "with-window-manager: openbox ended before it took the display:" >&2
      cat "$log" >&2
      wm=
      return 1
    fi
    sleep 0.1
  done
  echo "with-window-manager: openbox did not take the display within ${ready_seconds} s:" >&2
  cat "$log" >&2
  kill "$wm" 2>/dev/null || true
  wait "$wm" 2>/dev/null || true
  wm=
  return 1
}

if ! start_window_manager; then
  echo "with-window-manager: starting openbox again" >&2
  if ! start_window_manager; then
    echo "with-window-manager: openbox did not take the display ${DISPLAY:-(none)}" >&2
    exit 1
  fi
fi
"$@"

#!/usr/bin/env bash
# Runs a command on the current X display (DISPLAY) with openbox managing its
# windows: for the tests of how our windows stack and take the focus.
set -euo pipefail
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true' EXIT
# The window manager has taken the screen once it names itself on the root
# window. Without it the tests that need one would skip themselves, and the
# run would pass without having looked at what it is for.
managed=false
for _ in $(seq 100); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q '#'; then
    managed=true
    break
  fi
  if ! kill -0 "$wm" 2>/dev/null; then break; fi
  sleep 0.1
done
if ! $managed; then
  echo "with-window-manager: openbox did not take the display ${DISPLAY:-(none)}" >&2
  exit 1
fi
"$@"

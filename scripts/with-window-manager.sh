#!/usr/bin/env bash
# Runs a command on the current X display (DISPLAY) with openbox managing its
# windows: for the tests of how our windows stack and take the focus.
set -euo pipefail
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true' EXIT
# The window manager has taken the screen once it names itself on the root window.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q '#' && break
  sleep 0.1
done
"$@"

#!/usr/bin/env bash
# Splits the current X display (DISPLAY) into two monitors and runs a command:
# for the tests of windows that go on a second screen. The first two
# arguments are the monitors as WIDTHxHEIGHT+LEFT+TOP, the first one taking
# the server's output (so it is the primary screen).
# The server must run with -noreset: one that resets when its last client
# leaves forgets the monitors before the command starts.
set -euo pipefail
first="$1"
second="$2"
shift 2
output="$(xrandr | awk '/ connected/ { print $1; exit }')"
# xrandr wants the physical size too: WIDTH/MMxHEIGHT/MM+LEFT+TOP, at 96 dpi.
monitor() {
  local w h rest
  w="${1%%x*}"
  rest="${1#*x}"
  h="${rest%%+*}"
  echo "${w}/$((w * 254 / 960))x${h}/$((h * 254 / 960))+${rest#*+}"
}
xrandr --setmonitor quorvane-first "$(monitor "$first")" "$output" >/dev/null
xrandr --setmonitor quorvane-second "$(monitor "$second")" none >/dev/null
"$@"

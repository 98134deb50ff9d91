#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb) on the display number the
# server picks itself once it listens: runs at the same time (two work trees,
# a test run beside a benchmark) never share a display, as they can when each
# guesses a free number before its server has taken it.
# Usage: with-xvfb.sh "<Xvfb arguments>" command [arguments...]
set -euo pipefail
server_args=$1
shift
number_file=$(mktemp)
# shellcheck disable=SC2086  # the server's arguments are words
Xvfb -displayfd 3 -nolisten tcp $server_args 3>"$number_file" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$number_file"' EXIT
# The server writes its display number once it takes connections.
for _ in $(seq 400); do
  [ -s "$number_file" ] && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "with-xvfb: the X server did not start ($server_args)" >&2
    exit 1
  fi
  sleep 0.05
done
number=$(tr -dc '0-9' <"$number_file")
if [ -z "$number" ]; then
  echo "with-xvfb: the X server gave no display number within 20 s" >&2
  exit 1
fi
DISPLAY=":$number" "$@"

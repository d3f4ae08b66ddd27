#!/usr/bin/env bash
# Runs a command on a virtual X display of its own. The server picks a free display number itself
# (-displayfd), so test programs started side by side, from one suite or several, never race for
# one number or end up on each other's server.
set -u
numfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$numfile" 2>/dev/null &
server=$!
for _ in $(seq 300); do
  [ -s "$numfile" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
display=$(tr -dc '0-9' < "$numfile")
rm -f "$numfile"
if [ -z "$display" ]; then
  echo "on_virtual_display: Xvfb did not start" >&2
  kill "$server" 2>/dev/null
  exit 1
fi
DISPLAY=":$display" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status

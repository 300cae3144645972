#!/usr/bin/env bash
# Runs a command with an Xvfb display of its own. The server picks a free display number itself
# (-displayfd) and says which when it takes connections, so that no two servers, of this run or of
# another one on the same machine, ever share a display, as servers that guess a free number from
# the lock files of /tmp may. It never resets when its last client leaves (-noreset), so that a
# short client started at that moment still finds it. The cookie is one of its own, for any display
# number, as that is not known before the start.
# Usage: with_xvfb.sh "SERVER ARGUMENTS" COMMAND [ARGUMENT...]
set -euo pipefail
server_arguments=$1
shift
xvfb_dir=$(mktemp -d)
export XAUTHORITY=$xvfb_dir/Xauthority
: >"$XAUTHORITY"
# FamilyWild (ffff), no address, no number: the cookie holds for the display whatever its number.
printf 'ffff 0000 0000 0012 %s 0010 %s\n' "$(printf MIT-MAGIC-COOKIE-1 | od -An -tx1 | tr -d ' \n')" \
    "$(mcookie)" | xauth -q -f "$XAUTHORITY" nmerge -
mkfifo "$xvfb_dir/display"
# shellcheck disable=SC2086 # the server's arguments are words
Xvfb -displayfd 3 -noreset -nolisten tcp -auth "$XAUTHORITY" $server_arguments 3>"$xvfb_dir/display" \
    2>"$xvfb_dir/log" &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; rm -rf "$xvfb_dir"' EXIT
# The FIFO's read ends at the server's first line, or at its end when it fails to start.
display_number=$(timeout 60 head -n 1 "$xvfb_dir/display" || true)
if [ -z "$display_number" ]; then
    echo "with_xvfb.sh: Xvfb did not start: $(grep -v '^(EE) *$' "$xvfb_dir/log" | tail -n 1)" >&2
    exit 1
fi
export DISPLAY=:$display_number
status=0
"$@" || status=$?
exit "$status"

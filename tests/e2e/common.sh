# Shared steps of the tests that run the real program under Xvfb. Sourced, not run.
# Needs: QUILLBAR (the program), X11_CLOSE (tests/e2e/x11_close), xdotool, a DISPLAY.

set -euo pipefail
export QT_QPA_PLATFORM=xcb
sandbox=$(mktemp -d)
trap 'kill "${quillbar_pid:-}" 2>/dev/null || true; rm -rf "$sandbox"' EXIT
export XDG_CONFIG_HOME="$sandbox/config"
mkdir -p "$XDG_CONFIG_HOME/quillbar"
profile_dir="$XDG_CONFIG_HOME/quillbar"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts the program in the background; sets quillbar_pid.
start_quillbar() {
    "$QUILLBAR" &
    quillbar_pid=$!
}

# Prints the id of the visible window with exactly this title, waiting up to 20 s.
window_named() {
    local id
    id=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1) || true
    [ -n "$id" ] || fail "no visible window named \"$1\""
    echo "$id"
}

# Waits up to 20 s until no visible window has this title.
wait_window_gone() {
    for _ in $(seq 200); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "window \"$1\" still visible"
}

# Clicks at a point given in twips of a window's client area (15 twips a pixel at 96 DPI).
click_twips() {
    local window=$1 x=$(( $2 / 15 )) y=$(( $3 / 15 ))
    xdotool mousemove --window "$window" "$x" "$y" click 1
}

# Waits for the program to end and checks its status.
expect_exit_status() {
    local status=0
    wait "$quillbar_pid" || status=$?
    quillbar_pid=
    [ "$status" -eq "$1" ] || fail "program ended with status $status, expected $1"
}

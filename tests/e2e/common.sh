# shellcheck shell=bash
# Shared steps of the tests that run the real program under Xvfb. Sourced, not run.
# Needs: QUILLBAR (the program), X11_CLOSE (tests/e2e/x11_close), xdotool, xwininfo, a DISPLAY.

set -euo pipefail
export QT_QPA_PLATFORM=xcb
sandbox=$(mktemp -d)
# The processes a session bus of the test's own (at $sandbox/bus) has started: a service is told by
# the bus address it was started for, as it no longer is the bus's child.
bus_services() {
    local environ
    for environ in /proc/[0-9]*/environ; do
        tr '\0' '\n' <"$environ" 2>/dev/null | grep -qF "DBUS_STARTER_ADDRESS=unix:path=$sandbox/bus," &&
            basename "$(dirname "$environ")"
    done
}

# Ends what the test started, however it ends: the program, the window manager, and a session bus
# of the manager's own (bus_pid) with the services it started (xfwm4's xfconfd), which would
# outlive it; each is waited for before the sandbox is removed.
end_what_was_started() {
    local services=()
    if [ -n "${bus_pid:-}" ]; then
        mapfile -t services < <(bus_services)
    fi
    kill "${quillbar_pid:-}" "${wm_pid:-}" "${services[@]}" "${bus_pid:-}" 2>/dev/null || true
    # A manager writes its settings as it ends: the sandbox goes once everything has (a removal
    # meanwhile fails with "Directory not empty").
    local pid
    for pid in ${quillbar_pid:-} ${wm_pid:-} "${services[@]}"; do
        wait_for_end "$pid"
    done
    rm -rf "$sandbox"
}

# Waits up to 5 s for a process to end (gone, or a zombie not yet reaped), then kills it.
wait_for_end() {
    local state
    for _ in $(seq 50); do
        state=$(ps -o stat= -p "$1") || return 0
        [[ $state == Z* ]] && return 0
        sleep 0.1
    done
    kill -9 "$1" 2>/dev/null || true
}
trap end_what_was_started EXIT
export XDG_CONFIG_HOME="$sandbox/config"
# Never the user's own Wine prefix: a test that needs one makes it here.
export WINEPREFIX="$sandbox/wine-prefix"
# Never the user's own desktop either: a build's outcome goes to a bus the test starts, or to none.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$sandbox/no-session-bus"
mkdir -p "$XDG_CONFIG_HOME/quillbar"
profile_dir="$XDG_CONFIG_HOME/quillbar"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs a command every 0.1 s until it succeeds; fails with the description after 20 s.
wait_until() {
    local what=$1
    shift
    for _ in $(seq 200); do
        "$@" && return 0
        sleep 0.1
    done
    fail "timed out waiting until $what"
}

# Writes QBAR.INI with these lines under [Settings], with the CRLF line ends of a Windows file.
seed_profile() {
    printf '%s\r\n' "[Settings]" "$@" >"$profile_dir/QBAR.INI"
}

# Whether QBAR.INI holds this line exactly (line ends of either kind).
profile_has() {
    tr -d '\r' <"$profile_dir/QBAR.INI" | grep -qxF -- "$1"
}

# Starts the program in the background; sets quillbar_pid.
start_quillbar() {
    "$QUILLBAR" &
    quillbar_pid=$!
}

# Prints the id of the visible window with exactly this title, waiting up to 20 s.
window_named() {
    local id=
    for _ in $(seq 200); do
        # A window that goes away while xdotool walks the window tree ends its search with an X
        # error (a menu or a box closing meanwhile): then it looks again.
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || fail "no visible window named \"$1\""
    echo "$id"
}

# Whether the window is mapped (shown); a hidden window is unmapped.
is_visible() {
    xwininfo -id "$1" | grep -q 'Map State: IsViewable'
}

is_hidden() { ! is_visible "$1"; }

no_visible_window_named() {
    ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
}

# Waits up to 20 s until no visible window has this title.
wait_window_gone() {
    wait_until "no window named \"$1\" is visible" no_visible_window_named "$1"
}

# Clicks at a point given in twips of a window's client area (15 twips a pixel at 96 DPI).
click_twips() {
    local window=$1 x=$(( $2 / 15 )) y=$(( $3 / 15 ))
    xdotool mousemove --window "$window" "$x" "$y" click 1
}

# Clicks the centre of a control given as left, top, width and height in twips.
click_centre() {
    click_twips "$1" $(( $2 + $4 / 2 )) $(( $3 + $5 / 2 ))
}

# Whether the program has ended (it is gone or a zombie not yet reaped by this shell).
quillbar_ended() {
    local state
    state=$(ps -o stat= -p "$quillbar_pid") || return 0
    [[ $state == Z* ]]
}

# Waits up to 20 s for the program to end and checks its status.
expect_exit_status() {
    local status=0
    wait_until "the program has ended" quillbar_ended
    wait "$quillbar_pid" || status=$?
    quillbar_pid=
    [ "$status" -eq "$1" ] || fail "program ended with status $status, expected $1"
}

# The starts that fake_vb (or the stand-in wine) logged in QUILLBAR_FAKE_VB_LOG: how many, whether
# at least so many, and one of them as its JSON line.
log_lines() { if [ -f "$QUILLBAR_FAKE_VB_LOG" ]; then wc -l <"$QUILLBAR_FAKE_VB_LOG"; else echo 0; fi; }
has_log_lines() { [ "$(log_lines)" -ge "$1" ]; }
log_line() { sed -n "$1p" "$QUILLBAR_FAKE_VB_LOG"; }

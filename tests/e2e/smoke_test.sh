#!/usr/bin/env bash
# The real program starts, maps its main window, says nothing on standard error (also without
# XDG_RUNTIME_DIR) and ends with status 0 when the window is closed;
# without a display it says so in one line and ends with status 1, Qt's own messages held back.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

# Prints the status, then standard error, of the program started with these environment changes.
run_without_display() {
    local status=0
    env "$@" QT_DEBUG_PLUGINS=1 "$QUILLBAR" 2>"$sandbox/stderr" || status=$?
    echo "$status"
    cat "$sandbox/stderr"
}
expect_one_line_and_status_1() {
    local what=$1 words=$2 output
    shift 2
    output=$(run_without_display "$@")
    [ "$(head -n 1 <<<"$output")" = 1 ] || fail "$what: status $(head -n 1 <<<"$output"), not 1"
    # One line, and nothing from Qt: QT_DEBUG_PLUGINS would report every plugin it looked at.
    [ "$(tail -n +2 <<<"$output" | wc -l)" = 1 ] || fail "$what: standard error is not one line:"$'\n'"$output"
    for word in $words; do
        grep -qw -- "$word" <<<"$output" || fail "$what: the message does not name $word: $output"
    done
}
expect_one_line_and_status_1 "no display" "DISPLAY WAYLAND_DISPLAY" -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
expect_one_line_and_status_1 "X11 chosen without a display" "DISPLAY" -u DISPLAY WAYLAND_DISPLAY=wayland-9
expect_one_line_and_status_1 "an X display no server offers" "DISPLAY" -u QT_QPA_PLATFORM DISPLAY=:987
expect_one_line_and_status_1 "an X display no server offers, xcb chosen" "DISPLAY" DISPLAY=:987
# With no DISPLAY, Wayland is all Qt can try.
expect_one_line_and_status_1 "no DISPLAY, and no compositor where WAYLAND_DISPLAY leads" "WAYLAND_DISPLAY" \
    -u QT_QPA_PLATFORM -u DISPLAY XDG_RUNTIME_DIR="$sandbox" WAYLAND_DISPLAY=wayland-9
expect_one_line_and_status_1 "no DISPLAY, and no XDG_RUNTIME_DIR for WAYLAND_DISPLAY" "DISPLAY XDG_RUNTIME_DIR" \
    -u QT_QPA_PLATFORM -u DISPLAY -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=wayland-9

# Qt's messages are held while it opens the display, and go on once it has: none is lost.
QT_DEBUG_PLUGINS=1 "$QUILLBAR" 2>"$sandbox/plugin_stderr" &
quillbar_pid=$!
main=$(window_named "Visual Basic Quillbar")
grep -q 'libqxcb.so' "$sandbox/plugin_stderr" ||
    fail "Qt's plugin messages of a start that worked were lost: $(head -c 300 "$sandbox/plugin_stderr")"
"$X11_CLOSE" "$main"
expect_exit_status 0

# A normal start says nothing on standard error, also without XDG_RUNTIME_DIR (su, a bare X
# session), where Qt notes at every start that it uses a folder of its own.
env -u XDG_RUNTIME_DIR "$QUILLBAR" 2>"$sandbox/start_stderr" &
quillbar_pid=$!
main=$(window_named "Visual Basic Quillbar")
# The window carries the program's icon, in the one size it is drawn in.
xprop -id "$main" _NET_WM_ICON | head -n 1 | grep -q 'Icon (32 x 32)' ||
    fail "the main window has no 32 x 32 icon: $(xprop -id "$main" _NET_WM_ICON | head -n 1)"
"$X11_CLOSE" "$main"
expect_exit_status 0
[ ! -s "$sandbox/start_stderr" ] || fail "a normal start wrote to standard error: $(cat "$sandbox/start_stderr")"
echo "PASS: smoke"

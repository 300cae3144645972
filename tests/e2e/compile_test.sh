#!/usr/bin/env bash
# Compile starts the environment (fake_vb) with "/M" and the project, shows "Working, Please Wait."
# while it runs, hides it once it has ended and, with Reload=1, opens the project again.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
: "${FAKE_VB:?path of the fake_vb stand-in}"

project='C:\PROJECTS\INVOICE\INVOICE.MAK'
json_project='C:\\PROJECTS\\INVOICE\\INVOICE.MAK'
export QUILLBAR_FAKE_VB_LOG="$sandbox/vb.log"
export QUILLBAR_FAKE_VB_MS=2500

seed_profile "EXELevel=1" "Reload=1" "Option1=$FAKE_VB" "Count=1" "MAK1=$project"

# Whether a build started by this test still runs: a fake_vb with "/M" as its first argument that
# logs to this test's file (other tests may run fake_vb at the same time). Zombies have neither.
build_running() {
    local pid
    for pid in $(pgrep -x fake_vb); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null |
            grep -qxF "QUILLBAR_FAKE_VB_LOG=$QUILLBAR_FAKE_VB_LOG" || continue
        [ "$(tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null | sed -n 2p)" = "/M" ] && return 0
    done
    return 1
}

start_quillbar
main=$(window_named "Visual Basic Quillbar")
click_centre "$main" 2490 870 1056 915 # PicBtn3, "Compile"

working=$(window_named "Working, Please Wait.")
wait_until "the environment has logged the build" has_log_lines 1
[ "$(log_line 1)" = "[\"/M\",\"$json_project\"]" ] || fail "build started with $(log_line 1)"
build_running || fail "the build ended before its time (QUILLBAR_FAKE_VB_MS=$QUILLBAR_FAKE_VB_MS)"

# The picture buttons are disabled while the build runs: this click must start nothing. Both
# windows are centred, so "Working" is first moved off the button it covers.
xdotool windowmove --sync "$working" 0 0
click_centre "$main" 2490 870 1056 915

# Visibility first, then the build: a hidden window with the build still running afterwards
# means it was hidden too early.
while true; do
    if is_hidden "$working"; then
        ! build_running || fail "\"Working, Please Wait.\" was hidden while the build still ran"
        break
    fi
    build_running || break
    sleep 0.1
done
wait_window_gone "Working, Please Wait."

wait_until "the environment has logged the opening after the build" has_log_lines 2
[ "$(log_lines)" -eq 2 ] ||
    fail "expected 2 starts (the build, the opening after it), log:"$'\n'"$(cat "$QUILLBAR_FAKE_VB_LOG")"
[ "$(log_line 2)" = "[\"$json_project\"]" ] || fail "opened after the build with $(log_line 2)"

"$X11_CLOSE" "$main"
expect_exit_status 0
echo "PASS: compile"

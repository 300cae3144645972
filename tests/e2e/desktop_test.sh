#!/usr/bin/env bash
# Under a real window manager (openbox, which activates new windows): the focus starts in the
# project list, the three windows are centred by their frames, message and input boxes ask for a
# close button only, "Working, Please Wait." stays above the main window through a build even
# when the main window is clicked, and Min minimizes the main window, which comes back in place.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
# shellcheck source=window_manager.sh
source "$(dirname "$0")/window_manager.sh"
: "${FAKE_VB:?path of the fake_vb stand-in}"

export QUILLBAR_FAKE_VB_LOG="$sandbox/vb.log"
export QUILLBAR_FAKE_VB_MS=4000
seed_profile "EXELevel=1" "Option1=$FAKE_VB" "Count=0"

log_lines() { if [ -f "$QUILLBAR_FAKE_VB_LOG" ]; then wc -l <"$QUILLBAR_FAKE_VB_LOG"; else echo 0; fi; }
has_log_lines() { [ "$(log_lines)" -ge "$1" ]; }
log_line() { sed -n "$1p" "$QUILLBAR_FAKE_VB_LOG"; }
quillbar_runs() { ! quillbar_ended; }

start_window_manager
start_quillbar
main=$(window_named "Visual Basic Quillbar")
wait_until "openbox has activated the main window" is_active "$main"
expect_centred_frame "Visual Basic Quillbar" "$main"

# The first key goes to the project list: a Space there is a blank in the text, not a press of
# Exit (the first control created).
xdotool key space
sleep 0.5
quillbar_runs || fail "a Space right after start-up ended the program"
xdotool key BackSpace
xdotool type --delay 20 'TYPED.MAK'

# VB Load with an explicit path first shows the command line in a message box.
click_centre "$main" 1320 870 1056 915 # PicBtn2, "VB Load"
other_box() { xdotool search --onlyvisible --name '^Visual Basic Quillbar$' | grep -vx "$main" | head -n 1; }
has_other_box() { [ -n "$(other_box)" ]; }
wait_until "the command line is shown" has_other_box
box=$(other_box)
expect_close_button_only "message box" "$box"
wait_until "the message box is active" is_active "$box"
xdotool key Return
wait_until "the environment has logged the opening" has_log_lines 1
[ "$(log_line 1)" = '["TYPED.MAK"]' ] || fail "opened with $(log_line 1), not the text typed into the list"

# Add asks for the makefile in an input box, which can be closed but not minimized or maximized.
click_centre "$main" 3660 870 1056 915 # PicBtn4, "Add"
input=$(window_named "Enter Project Name")
expect_close_button_only "input box" "$input"
wait_until "the input box is active" is_active "$input"
xdotool key ctrl+a
xdotool type --delay 20 'ADDED.MAK'
xdotool key Return
wait_window_gone "Enter Project Name"
# The box goes before the save that follows it.
wait_until "Add has stored the project" profile_has "MAK1=ADDED.MAK"

# Compile: "Working" comes up centred and above the main window, and stays above it when the
# main window is clicked (a corner "Working" does not cover).
click_centre "$main" 2490 870 1056 915 # PicBtn3, "Compile"
working=$(window_named "Working, Please Wait.")
wait_until "\"Working\" is managed" has_state "$working" _NET_WM_STATE_ABOVE
expect_centred_frame "Working, Please Wait." "$working"
is_above "$working" "$main" || fail "\"Working\" is not above the main window"
xdotool mousemove --window "$main" 5 5 click 1
wait_until "the click has activated the main window" is_active "$main"
sleep 0.3
is_above "$working" "$main" || fail "clicking the main window brought it above \"Working\""
is_visible "$working" || fail "\"Working\" was hidden before the build ended"
wait_window_gone "Working, Please Wait."

# The configuration dialog: centred by its frame, the focus on its first option.
click_centre "$main" 150 870 1050 915 # PicBtn1, "Configure"
dialog=$(window_named "Configuration")
wait_until "openbox has activated the dialog" is_active "$dialog"
expect_centred_frame "Configuration" "$dialog"
xdotool key space # ticks "Load Application After Compile"
click_centre "$dialog" 4380 3480 1695 735 # PicBtn2, " OK"
wait_until "the main window is shown again" is_visible "$main"
profile_has "Reload=1" || fail "the Space did not tick the first option; QBAR.INI:"$'\n'"$(cat "$profile_dir/QBAR.INI")"

# Min minimizes (iconifies) the main window; activating it restores it at its place.
wait_until "the main window is active again" is_active "$main"
before=$(outer_geometry "$main")
click_centre "$main" 4860 870 765 405 # Command3D1, "Min"
wait_until "the main window is minimized" has_state "$main" _NET_WM_STATE_HIDDEN
is_hidden "$main" || fail "the minimized main window is still shown"
xdotool windowactivate "$main"
wait_until "the main window is restored" is_visible "$main"
! has_state "$main" _NET_WM_STATE_HIDDEN || fail "the restored main window is still marked minimized"
# openbox animates the way back from the icon: the frame ends where it was.
back_in_place() { [ "$(outer_geometry "$main")" = "$before" ]; }
wait_until "the main window is back at $before (it is at $(outer_geometry "$main"))" back_in_place
quillbar_runs || fail "the program ended"

"$X11_CLOSE" "$main"
expect_exit_status 0
echo "PASS: desktop"

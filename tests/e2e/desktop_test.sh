#!/usr/bin/env bash
# Under a real window manager (WINDOW_MANAGER, see window_manager.sh; each activates new windows):
# the focus starts in the project list, the three windows are centred by their frames, message
# and input boxes ask for a close button only, "Working, Please Wait." takes no focus on the first
# build and stays above the main window
# through a build even when the main window is clicked and is gone for good when a build has
# ended, also after ten short builds in a row, Min minimizes the main window, which comes back in
# place and stays restored through the configuration dialog, the main window can be maximized
# and restored but not resized, and loading the dialog does not wait for the window manager.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
# shellcheck source=window_manager.sh
source "$(dirname "$0")/window_manager.sh"
: "${FAKE_VB:?path of the fake_vb stand-in}"

export QUILLBAR_FAKE_VB_LOG="$sandbox/vb.log"
export QUILLBAR_FAKE_VB_MS=4000
seed_profile "EXELevel=1" "Option1=$FAKE_VB" "Count=0"

quillbar_runs() { ! quillbar_ended; }

# Fails unless no window of this title is shown now and a second later: a hide that the window
# manager carried out before an earlier show would bring the window back.
expect_gone_for_good() {
    wait_window_gone "$1"
    sleep 1
    no_visible_window_named "$1" || fail "\"$1\" came back after it was hidden ($2)"
}

# Fails unless the main window is shown, not minimized, where it was before.
expect_main_restored() {
    wait_until "the main window is shown again ($1)" is_visible "$main"
    ! has_state "$main" _NET_WM_STATE_HIDDEN || fail "the main window came back minimized ($1)"
    sleep 0.5
    is_visible "$main" || fail "the main window was minimized again ($1)"
    [ "$(outer_geometry "$main")" = "$before" ] || fail "the main window is at $(outer_geometry "$main"), not $before ($1)"
}

# Min, then a restore by the window manager, as from a task bar.
minimize_and_restore() {
    click_centre "$main" 4860 870 765 405 # Command3D1, "Min"
    wait_until "the main window is minimized" has_state "$main" _NET_WM_STATE_HIDDEN
    is_hidden "$main" || fail "the minimized main window is still shown"
    xdotool windowactivate "$main"
    wait_until "the main window is restored" is_visible "$main"
    ! has_state "$main" _NET_WM_STATE_HIDDEN || fail "the restored main window is still marked minimized"
    # Some managers animate the way back from the icon: the frame ends where it was.
    back_in_place() { [ "$(outer_geometry "$main")" = "$before" ]; }
    wait_until "the main window is back at $before (it is at $(outer_geometry "$main"))" back_in_place
}

start_window_manager
start_quillbar
main=$(window_named "Visual Basic Quillbar")
wait_until "$WINDOW_MANAGER has activated the main window" is_active "$main"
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

# Compile: "Working" comes up centred and above the main window, without the focus (the first
# build's is shown as a note, not as a window to type in), and stays above it when the main
# window is clicked (a corner "Working" does not cover).
wait_until "the main window is active before Compile" is_active "$main"
manager_places_by_its_answer && watch_frame_moves
click_centre "$main" 2490 870 1056 915 # PicBtn3, "Compile"
working=$(window_named "Working, Please Wait.")
if manager_places_by_its_answer; then expect_placed_at_once "Working, Please Wait." "$working"; fi
wait_until "\"Working\" is managed" has_state "$working" _NET_WM_STATE_ABOVE
if manager_shows_without_focus_on_request; then
    sleep 0.3 # a focus the manager gives a new window has come by now
    is_active "$main" || fail "\"Working\" took the focus on the first Compile (active: $(xdotool getactivewindow))"
fi
expect_centred_frame "Working, Please Wait." "$working"
is_above "$working" "$main" || fail "\"Working\" is not above the main window"
xdotool mousemove --window "$main" 5 5 click 1
wait_until "the click has activated the main window" is_active "$main"
sleep 0.3
is_above "$working" "$main" || fail "clicking the main window brought it above \"Working\""
is_visible "$working" || fail "\"Working\" was hidden before the build ended"
expect_gone_for_good "Working, Please Wait." "the first build"

# The configuration dialog (loaded hidden by Add): centred by its frame, the focus on its first
# option.
before=$(outer_geometry "$main")
manager_places_by_its_answer && watch_frame_moves
click_centre "$main" 150 870 1050 915 # PicBtn1, "Configure"
dialog=$(window_named "Configuration")
# The manager's answer came during the main window's load: the dialog is placed right at once.
if manager_places_by_its_answer; then expect_placed_at_once "Configuration" "$dialog"; fi
wait_until "$WINDOW_MANAGER has activated the dialog" is_active "$dialog"
expect_centred_frame "Configuration" "$dialog"
xdotool key space # ticks "Load Application After Compile"
click_centre "$dialog" 4380 3480 1695 735 # PicBtn2, " OK"
expect_main_restored "OK"
profile_has "Reload=1" || fail "the Space did not tick the first option; QBAR.INI:"$'\n'"$(cat "$profile_dir/QBAR.INI")"

# Min minimizes (iconifies) the main window; activating it restores it at its place, and the
# dialog gives it back restored, whether left with OK or with its close box.
wait_until "the main window is active again" is_active "$main"
minimize_and_restore
click_centre "$main" 150 870 1050 915
wait_until "the dialog is shown" is_visible "$dialog"
click_centre "$dialog" 4380 3480 1695 735 # OK
expect_main_restored "OK after Min and a restore"
minimize_and_restore
click_centre "$main" 150 870 1050 915
wait_until "the dialog is shown" is_visible "$dialog"
"$X11_CLOSE" "$dialog"
expect_main_restored "the dialog's close box after Min and a restore"

# Maximizing enlarges the main window without moving its controls (Add is where it was);
# restoring gives it back in its size and place; its border cannot be dragged to another size,
# and the manager offers no resizing where it maximizes a window it may not resize (elsewhere the
# program is resizable for the manager's sake and takes a new size back).
wait_until "$WINDOW_MANAGER offers to maximize the main window" offers_maximizing "$main"
if manager_maximizes_without_resizing; then
    [[ $(allowed_actions "$main") != *_NET_WM_ACTION_RESIZE* ]] ||
        fail "$WINDOW_MANAGER offers to resize the main window: $(allowed_actions "$main")"
fi
maximize_window add "$main"
is_maximized() { has_state "$main" _NET_WM_STATE_MAXIMIZED_HORZ && [ "$(client_size "$main" | cut -d' ' -f1)" -gt 382 ]; }
wait_until "the main window is maximized" is_maximized
click_centre "$main" 3660 870 1056 915 # PicBtn4, "Add"
input=$(window_named "Enter Project Name")
wait_until "the input box is active" is_active "$input"
xdotool key Escape
wait_window_gone "Enter Project Name"
maximize_window remove "$main"
back_as_before() { [ "$(outer_geometry "$main")" = "$before" ]; }
wait_until "the main window is back at $before (it is at $(outer_geometry "$main"))" back_as_before
[ "$(client_size "$main")" = "382 129" ] || fail "the restored main window is $(client_size "$main")"
drag_frame_corner "$main"
sleep 0.5
fixed_size() { [ "$(client_size "$main")" = "382 129" ]; }
wait_until "the dragged main window has its size again (it is $(client_size "$main"))" fixed_size
quillbar_runs || fail "the program ended"

"$X11_CLOSE" "$main"
expect_exit_status 0

# Ten short builds in a row in a new run, the first of them with "Working" on top: it is gone
# after each one. The first build loads "Working", the second only shows it again: a load that
# waited for the window manager's answer would show as the difference (the whole wait under a
# manager that offers the frame request and never answers it, as fluxbox).
export QUILLBAR_FAKE_VB_MS=300
start_quillbar
main=$(window_named "Visual Basic Quillbar")
declare -a shown_ms
working_windows() { xdotool search --name '^Working, Please Wait\.$' | tr '\n' ' '; }
for build in $(seq 10); do
    logged=$(log_lines)
    shown_ms[build]=$(ms_until_shown_after_click "Working, Please Wait." "$main" 2490 870 1056 915) # Compile
    # Entering and leaving the top-most band change the window where it stands: a native window
    # made anew is a hide and a show that a window manager may carry out in the wrong order.
    (( build == 1 )) && first_working=$(working_windows)
    wait_until "build $build has started" has_log_lines $(( logged + 1 ))
    expect_gone_for_good "Working, Please Wait." "build $build of ten"
    [ "$(working_windows)" = "$first_working" ] ||
        fail "\"Working\" is now the window(s) $(working_windows) after build $build, not $first_working"
done
(( shown_ms[1] < shown_ms[2] + 100 )) ||
    fail "the first build showed \"Working\" after ${shown_ms[1]} ms, the second after ${shown_ms[2]} ms: its load waited"
"$X11_CLOSE" "$main"
expect_exit_status 0
echo "PASS: desktop under $WINDOW_MANAGER (\"Working\" shown after ${shown_ms[1]} ms when loaded, ${shown_ms[2]} ms when not)"

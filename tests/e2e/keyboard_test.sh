#!/usr/bin/env bash
# The keyboard alone, under a real window manager (WINDOW_MANAGER): the Tab order and Enter on
# each button, Escape (Cancel, nothing written) and Enter (OK) in the dialog, the menu key and
# Shift+F10 in the list's field and in the open list ("Remove from List"), and after a build the
# focus on Compile again, so that the next Enter builds again rather than minimizing the tool.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
# shellcheck source=window_manager.sh
source "$(dirname "$0")/window_manager.sh"
: "${FAKE_VB:?path of the fake_vb stand-in}"

export QUILLBAR_FAKE_VB_LOG="$sandbox/vb.log" QUILLBAR_FAKE_VB_MS=1000
seed_profile "EXELevel=1" "Option1=$FAKE_VB" "Option2=$FAKE_VB" "Count=4" \
    'MAK1=C:\WORK\ONE.MAK' 'MAK2=C:\WORK\TWO.MAK' 'MAK3=C:\WORK\THREE.MAK' 'MAK4=C:\WORK\FOUR.MAK'

expect_profile() {
    local line
    for line in "$@"; do
        profile_has "$line" || fail "QBAR.INI lacks \"$line\"; it holds:"$'\n'"$(cat "$profile_dir/QBAR.INI")"
    done
}
# Its projects, in order, one a line.
projects() { tr -d '\r' <"$profile_dir/QBAR.INI" | sed -n 's/^MAK[0-9]*=//p' | sed '/^$/d'; }
expect_projects() {
    local expected
    expected=$(printf '%s\n' "$@")
    wait_until "the list holds $*" test "$(projects)" = "$expected"
}
build_logged() { [ "$(log_line "$1")" = '["/M","C:\\WORK\\ONE.MAK"]' ]; }

start_window_manager
start_quillbar
main=$(window_named "Visual Basic Quillbar")
wait_until "$WINDOW_MANAGER has activated the main window" is_active "$main"

# Tab from the list to Configure; Enter opens the dialog.
keys_to "Visual Basic Quillbar" Tab Return
dialog=$(window_named "Configuration")
# Escape is Cancel: a tick is taken, but nothing is written.
before=$(md5sum <"$profile_dir/QBAR.INI")
keys_to "Configuration" Tab Tab Tab Tab Tab Tab space Escape # "Option 2"
wait_until "the main window is back after Escape" is_visible "$main"
is_hidden "$dialog" || fail "Escape left the dialog up"
[ "$(md5sum <"$profile_dir/QBAR.INI")" = "$before" ] || fail "Escape wrote QBAR.INI"

# The focus is still on Configure; in the dialog Enter on a check box is OK, which saves.
keys_to "Visual Basic Quillbar" Return
dialog=$(window_named "Configuration")
keys_to "Configuration" Return
wait_until "the main window is back after Enter" is_visible "$main"
expect_profile "EXELevel=2"

# VB Load, the next stop: its box shows the command line, Enter answers it, the project opens.
keys_to "Visual Basic Quillbar" Tab Return
# The box has the main window's title, and stands for it: it is transient for it.
box_up() { xprop -id "$(active_window)" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id'; }
wait_until "the message box with the command line is up" box_up
xdotool key Return
wait_until "the project opened" has_log_lines 1
[ "$(log_line 1)" = '["C:\\WORK\\ONE.MAK"]' ] || fail "VB Load started $(log_line 1)"

# Compile: once the build has ended the focus is on Compile again, and Enter builds once more.
keys_to "Visual Basic Quillbar" Tab Return
wait_until "the build started" has_log_lines 2
build_logged 2 || fail "Compile started $(log_line 2)"
wait_window_gone "Working, Please Wait."
keys_to "Visual Basic Quillbar" Return
wait_until "a second build after the first one's end" has_log_lines 3
build_logged 3 || fail "Enter after the build did not build again: $(log_line 3)"
! has_state "$main" _NET_WM_STATE_HIDDEN || fail "Enter after the build minimized the tool"
wait_window_gone "Working, Please Wait."

# Add: the input box, a name typed, Enter.
keys_to "Visual Basic Quillbar" Tab Return
window_named "Enter Project Name" >/dev/null
keys_to "Enter Project Name" ctrl+a
xdotool type --delay 20 'C:\WORK\FIVE.MAK'
keys_to "Enter Project Name" Return
expect_projects 'C:\WORK\ONE.MAK' 'C:\WORK\TWO.MAK' 'C:\WORK\THREE.MAK' 'C:\WORK\FOUR.MAK' 'C:\WORK\FIVE.MAK'

# Min minimizes; the manager restores it.
keys_to "Visual Basic Quillbar" Tab Return
wait_until "Min has minimized the tool" has_state "$main" _NET_WM_STATE_HIDDEN
xdotool windowactivate "$main"
wait_until "the tool is restored" is_visible "$main"

# How many pop-up windows of the program are shown (a menu, the open list): windows the manager
# does not frame.
popups() {
    local window count=0
    for window in $(xdotool search --onlyvisible --classname '^quillbar$' 2>/dev/null); do
        xwininfo -id "$window" 2>/dev/null | grep -q 'Override Redirect State: yes' && count=$((count + 1))
    done
    echo "$count"
}
popups_are() { [ "$(popups)" -eq "$1" ]; }
# Picks an item of the menu the keys opened, by the keys given, once the menu is there; with the
# list open, the menu is the second pop-up.
pick_from_menu() {
    local before=$1
    shift
    wait_until "the context menu is shown" popups_are $((before + 1))
    sleep 0.5 # the menu takes the keys once it has been mapped and has grabbed them
    xdotool key "$@"
    wait_until "the context menu is gone" popups_are "$before"
}

# Past Exit to the list's field, which holds its first project: the menu key offers "Remove from
# List", the last item of the field's menu.
keys_to "Visual Basic Quillbar" Tab Tab Menu
pick_from_menu 0 Up Return
expect_projects 'C:\WORK\TWO.MAK' 'C:\WORK\THREE.MAK' 'C:\WORK\FOUR.MAK' 'C:\WORK\FIVE.MAK'
keys_to "Visual Basic Quillbar" shift+F10
pick_from_menu 0 Up Return
expect_projects 'C:\WORK\THREE.MAK' 'C:\WORK\FOUR.MAK' 'C:\WORK\FIVE.MAK'

# The open list: the highlighted entry's menu, from either key; the list stays open after a removal.
keys_to "Visual Basic Quillbar" alt+Down
wait_until "the list is open" popups_are 1
sleep 0.5
xdotool key Down Menu
pick_from_menu 1 Down Return
expect_projects 'C:\WORK\THREE.MAK' 'C:\WORK\FIVE.MAK'
wait_until "the list is open again" popups_are 1
sleep 0.5
xdotool key shift+F10
pick_from_menu 1 Down Return
expect_projects 'C:\WORK\THREE.MAK'
wait_until "the list is open again" popups_are 1
xdotool key Escape

# Back from the list to Exit; Enter ends the program.
keys_to "Visual Basic Quillbar" shift+Tab Return
expect_exit_status 0
echo "PASS: keyboard under $WINDOW_MANAGER"

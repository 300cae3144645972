#!/usr/bin/env bash
# Drops onto the real program from another program, as from a file manager or an editor, over the
# X11 drag-and-drop protocol: a makefile whose name holds a blank is stored quoted and reaches
# Visual Basic as one argument; a folder and a file of another computer are refused, one line each
# on standard error; the source is told a copy, never a move, also for text dropped into the
# list's field, which VB Load then opens.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
: "${DRAG_SOURCE:?path of tests/e2e/drag_source}" "${FAKE_VB:?path of the fake_vb stand-in}"

export QUILLBAR_FAKE_VB_LOG="$sandbox/vb.log" QUILLBAR_FAKE_VB_MS=0
drop_dir="$sandbox/drop"
mkdir -p "$drop_dir/my work" "$drop_dir/folder.MAK"
: >"$drop_dir/my work/A.MAK"
seed_profile "EXELevel=1" "Option1=$FAKE_VB" "Count=0"

"$QUILLBAR" 2>"$sandbox/stderr" &
quillbar_pid=$!
main=$(window_named "Visual Basic Quillbar")
# The list's field, in twips 240, 360, 5295, 300 (no window manager: the window has no frame).
eval "$(xdotool getwindowgeometry --shell "$main")"
field_x=$(( X + (240 + 5295 / 2) / 15 )) field_y=$(( Y + (360 + 300 / 2) / 15 ))

# Drags the words' addresses (or "--text TEXT") from the drag source onto the list's field and
# prints the action the source was told.
drag_to_field() {
    "$DRAG_SOURCE" "$@" >"$sandbox/drag_action" &
    local source_pid=$! step
    window_named "drag source" >/dev/null
    xdotool mousemove 100 75 mousedown 1
    # In steps, as a hand moves: the protocol follows the pointer from window to window.
    for step in $(seq 10); do
        xdotool mousemove $(( 100 + (field_x - 100) * step / 10 )) $(( 75 + (field_y - 75) * step / 10 ))
        sleep 0.05
    done
    sleep 0.2
    xdotool mouseup 1
    wait "$source_pid" || fail "the drag source failed"
    cat "$sandbox/drag_action"
}
stderr_has() { grep -qxF -- "$1" "$sandbox/stderr"; }

action=$(drag_to_field "file://$drop_dir/my%20work/A.MAK" "file://$drop_dir/folder.MAK")
[ "$action" = copy ] || fail "the drop of files ended in \"$action\", not a copy"
wait_until "the dropped makefile is stored" profile_has "MAK1=\"\"$drop_dir/my work/A.MAK\"\""
profile_has "Count=1" || fail "the folder was stored as well: $(cat "$profile_dir/QBAR.INI")"
stderr_has "\"file://$drop_dir/folder.MAK\" is not added to the list: it is a folder" ||
    fail "no line for the folder on standard error: $(cat "$sandbox/stderr")"

# VB Load with Option 1 shows the command line first; the quoted name is one argument.
click_centre "$main" 1320 870 1056 915 # PicBtn2, "VB Load"
wait_until "the command line is shown" eval '[ "$(xdotool search --onlyvisible --name "^Visual Basic Quillbar\$" | wc -l)" -ge 2 ]'
xdotool key Return
wait_until "the environment has logged the opening" has_log_lines 1
[ "$(log_line 1)" = "[\"$drop_dir/my work/A.MAK\"]" ] || fail "opened with $(log_line 1), not the one dropped file"

action=$(drag_to_field "file://otherhost$drop_dir/my%20work/A.MAK")
wait_until "the file of another computer is refused" stderr_has \
    "\"file://otherhost$drop_dir/my%20work/A.MAK\" is not added to the list: it is a file of another computer"
profile_has "Count=1" || fail "the file of another computer was stored: $(cat "$profile_dir/QBAR.INI")"

# Text from an editor, offered as a move: typed into the emptied field, and the editor keeps it.
xdotool mousemove "$field_x" "$field_y" click 1 key ctrl+a BackSpace
action=$(drag_to_field --text 'C:\TYPED.MAK')
[ "$action" = copy ] || fail "the drop of text into the field ended in \"$action\", not a copy"
click_centre "$main" 1320 870 1056 915 # VB Load
wait_until "the command line is shown" eval '[ "$(xdotool search --onlyvisible --name "^Visual Basic Quillbar\$" | wc -l)" -ge 2 ]'
xdotool key Return
wait_until "the environment has logged the second opening" has_log_lines 2
[ "$(log_line 2)" = '["C:\\TYPED.MAK"]' ] || fail "opened with $(log_line 2), not the text dropped into the field"

"$X11_CLOSE" "$main"
expect_exit_status 0
echo "PASS: drops"

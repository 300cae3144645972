#!/usr/bin/env bash
# Native Wayland under weston (its X11 back end inside Xvfb, so that xdotool's pointer reaches it),
# where Qt draws the decorations itself and offers minimizing and maximizing on every window: the
# main window's buttons maximize, restore and minimize it; the other windows ("Working, Please
# Wait." during a build, a message box, the input box of Add and the configuration dialog) draw
# their own title bar, where clicks on the places of Qt's buttons change nothing but the close a
# window has. The program keeps running, a fixed window its size, what was typed its place, and
# the dialog's controls answer at their places; a drag of a corner does not resize. Without a
# compositor to reach, one line on standard error and status 1.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
: "${FAKE_VB:?path of the fake_vb stand-in}"
command -v weston >/dev/null || fail "weston is not installed (tools/install-deps installs it)"

export QT_QPA_PLATFORM=wayland
export XDG_RUNTIME_DIR="$sandbox/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QUILLBAR_FAKE_VB_LOG="$sandbox/vb.log"
export QUILLBAR_FAKE_VB_MS=30000

# No compositor: none where WAYLAND_DISPLAY leads, or it is unset and there is no "wayland-0".
for case in unset "names no socket"; do
    status=0
    if [ "$case" = unset ]; then
        env -u WAYLAND_DISPLAY "$QUILLBAR" 2>"$sandbox/err" || status=$?
    else
        WAYLAND_DISPLAY=no-such-compositor "$QUILLBAR" 2>"$sandbox/err" || status=$?
    fi
    [ "$status" -eq 1 ] || fail "with WAYLAND_DISPLAY $case the program ended with status $status, expected 1"
    if [ "$(wc -l <"$sandbox/err")" -ne 1 ] || ! grep -q '^quillbar: .*Wayland compositor' "$sandbox/err"; then
        fail "with WAYLAND_DISPLAY $case standard error holds:"$'\n'"$(cat "$sandbox/err")"
    fi
done

# weston without its panel (a stray click on its launcher would open a terminal over the windows)
# and its on-screen keyboard (which would cover them), never locking the screen; --debug lets
# weston-debug show where the windows are.
printf '%s\n' "[core]" "idle-time=0" "[input-method]" "path=" "[shell]" "locking=false" "panel-position=none" \
    >"$sandbox/weston.ini"
weston --backend=x11-backend.so --socket=quillbar-test --width=1024 --height=768 \
    --config="$sandbox/weston.ini" --debug >"$sandbox/weston.log" 2>&1 &
wm_pid=$!
export WAYLAND_DISPLAY=quillbar-test
wait_until "weston is listening" test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"
compositor_ready() { weston-debug scene-graph 2>/dev/null | grep -q 'background for output'; }
wait_until "weston's background is shown" compositor_ready
# The pointer was in weston's window when it was made: it leaves and comes back, so that weston
# takes its place from the X server.
xdotool mousemove 1200 1000 sleep 0.3 mousemove 500 700 sleep 0.3

# The surfaces ("left top right bottom", Qt's decoration included) of the shown windows of this
# title, top-most first; a minimized window is not shown.
surfaces_of() {
    timeout 5 weston-debug scene-graph 2>/dev/null |
        awk -v title="top-level window '$1' of quillbar" '
            index($0, title) { found = 1; next }
            found && /position:/ { print; found = 0 }' |
        sed -E 's/.*\((-?[0-9]+), (-?[0-9]+)\) -> \((-?[0-9]+), (-?[0-9]+)\).*/\1 \2 \3 \4/'
}
# The surface of the window of this title that is not at the surface given second (a message box
# has the main window's title).
surface_of() { surfaces_of "$1" | grep -vxF -- "${2:-none}" | head -n 1 || true; }
has_surface() { [ -n "$(surface_of "$1" "${2:-}")" ]; }
has_no_surface() { ! has_surface "$1" "${2:-}"; }
size_of() { awk '{ print $3 - $1 "x" $4 - $2 }' <<<"$1"; }

# Waits for the window and prints its surface.
window_surface() {
    wait_until "\"$1\" is shown" has_surface "$1" "${2:-}"
    sleep 0.3 # shown at its place and size
    local surface
    surface=$(surface_of "$1" "${2:-}")
    [ -n "$surface" ] || fail "\"$1\" was shown and is gone (has the program ended?)"
    echo "$surface"
}

# Clicks, moving the pointer there first so that the surface has it before the button.
click_at() { xdotool mousemove "$1" "$2" sleep 0.1 mousemove "$1" "$2" sleep 0.2 click 1; }
# Clicks at twips in the client area below the decoration's 30-pixel title bar and 3-pixel border.
click_inside() {
    read -r left top _ <<<"$1"
    click_at $((left + 3 + $2 / 15)) $((top + 30 + $3 / 15))
}
# The same in a window with a title bar of its own: as high, without a border.
click_inside_own() {
    read -r left top _ <<<"$1"
    click_at $((left + $2 / 15)) $((top + 30 + $3 / 15))
}
# The decoration's buttons, 18 pixels wide and 5 apart, the last 8 from the surface's right edge
# (a window's own close button where Qt's is).
click_button() {
    read -r _ top right _ <<<"$1"
    local offset
    case $2 in
        close) offset=17 ;;
        maximize) offset=40 ;;
        minimize) offset=63 ;;
    esac
    click_at $((right - offset)) $((top + 15))
}

# The process ids of this test's builds: fake_vb logging to this test's file.
builds() {
    local pid
    for pid in $(pgrep -x fake_vb); do
        tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "QUILLBAR_FAKE_VB_LOG=$QUILLBAR_FAKE_VB_LOG" &&
            echo "$pid"
    done
}
no_build_runs() { [ -z "$(builds)" ]; }
# Ends the builds at once, by their process ids, and waits until the program has seen it (it asks
# twice a second).
end_build() {
    local pid
    for pid in $(builds); do kill "$pid" 2>/dev/null || true; done
    wait_until "the build has ended" no_build_runs
    sleep 1
}

# Clicks (the command after the three words) until the window of the title (not at the surface
# given third, "-" for none) is shown or gone, waiting 3 s after each click, at most three times:
# under load weston now and then loses a click right after a drag.
click_until() {
    local state=$1 title=$2 beside=$3
    shift 3
    [ "$beside" = - ] && beside=
    for _ in 1 2 3; do
        "$@"
        for _ in $(seq 30); do
            if [ "$state" = shown ]; then has_surface "$title" "$beside" && return 0; fi
            if [ "$state" = gone ]; then has_no_surface "$title" "$beside" && return 0; fi
            sleep 0.1
        done
    done
    fail "no click on $* has left \"$title\" $state"
}

quillbar_runs() { quillbar_ended && fail "the program ended ($1)"; return 0; }

# The window of the title (its surface now given second) is at that surface now and a little later.
expect_surface() {
    local title=$1 expected=$2 what=$3 other=${4:-}
    at_expected() { [ "$(surface_of "$title" "$other")" = "$expected" ]; }
    wait_until "\"$title\" is back at $expected after $what (at $(surface_of "$title" "$other"))" at_expected
    sleep 0.5
    quillbar_runs "$what on \"$title\""
    at_expected || fail "\"$title\" is at $(surface_of "$title" "$other") after $what, not at $expected"
}

# Minimizing hands the window to weston, whose window switcher (Super+Tab) shows it again.
minimize_and_bring_back() {
    local title=$1 surface=$2 other=${3:-}
    click_button "$surface" minimize
    wait_until "\"$title\" is minimized" has_no_surface "$title" "$other"
    quillbar_runs "minimizing \"$title\""
    for _ in 1 2 3 4; do
        xdotool keydown super key Tab keyup super
        sleep 0.5
        has_surface "$title" "$other" && break
    done
    expect_surface "$title" "$surface" "minimizing and switching back" "$other"
}

# A drag of a corner outwards leaves the window at its size: the lower right one, or where the
# output ends there (a release outside weston's window would never reach it), another. Qt's
# decoration misses the end of the drag, and so, now and then, the next click: a click on nothing
# follows it.
expect_not_resized() {
    local left top right bottom x y to_x to_y
    read -r left top right bottom <<<"$2"
    if [ $((right + 80)) -lt 1020 ]; then x=$((right - 1)) to_x=$((right + 80)); else x=$left to_x=$((left - 80)); fi
    if [ $((bottom + 60)) -lt 764 ]; then y=$((bottom - 1)) to_y=$((bottom + 60)); else y=$top to_y=$((top - 60)); fi
    xdotool mousemove "$x" "$y" sleep 0.2 mousedown 1 mousemove $(((x + to_x) / 2)) $(((y + to_y) / 2)) \
        sleep 0.2 mousemove "$to_x" "$to_y" sleep 0.2 mouseup 1
    expect_surface "$1" "$2" "a drag of its corner" "${3:-}"
    click_inside "$2" 45 45 # on nothing: the click after a drag may be lost
}

# A window of ours draws its own title bar: a close button where it has one, and a press elsewhere
# on it moves the window (here nowhere). Where Qt's decoration would offer maximizing and
# minimizing, nothing changes.
expect_close_only() {
    click_button "$2" maximize
    expect_surface "$1" "$2" "a click where a maximize button would be" "${3:-}"
    click_button "$2" minimize
    expect_surface "$1" "$2" "a click where a minimize button would be" "${3:-}"
}

seed_profile "EXELevel=1" "Option1=$FAKE_VB" "Count=1" 'MAK1=C:\WORK\FIRST.MAK'
start_quillbar

# The main window: maximized and restored, not resized; what was typed in its field is built.
main=$(window_surface "Visual Basic Quillbar")
click_inside "$main" 2000 510 # Filelist's field
xdotool key ctrl+a type 'C:\WORK\TYPED.MAK'
click_button "$main" maximize
maximized() { [ "$(size_of "$(surface_of "Visual Basic Quillbar")")" = "1024x768" ]; }
wait_until "the main window is maximized to weston's output (it is at $(surface_of "Visual Basic Quillbar"))" maximized
click_button "$(surface_of "Visual Basic Quillbar")" maximize
expect_surface "Visual Basic Quillbar" "$main" "a click on maximize and one on restore"
minimize_and_bring_back "Visual Basic Quillbar" "$main"
expect_not_resized "Visual Basic Quillbar" "$main"

# "Working, Please Wait." during a build: its caption and no button, as on X11. It cannot be
# minimized (weston's window switcher would not bring it back while the main window is there);
# where a close would be, nothing ends; its end hides it as ever.
click_until shown "Working, Please Wait." - click_inside "$main" 3018 1327 # PicBtn3, "Compile"
working=$(window_surface "Working, Please Wait.")
first_working=$working
wait_until "the environment has logged the build" has_log_lines 1
[ "$(log_line 1)" = '["/M","C:\\WORK\\TYPED.MAK"]' ] || fail "built with $(log_line 1)"
expect_close_only "Working, Please Wait." "$working"
click_button "$working" close
expect_surface "Working, Please Wait." "$working" "a click where a close button would be"
end_build
quillbar_runs "the end of the build"
wait_until "\"Working, Please Wait.\" is gone after the build" has_no_surface "Working, Please Wait."
# A second build shows it again, at its size; a drag of its corner leaves it so.
click_until shown "Working, Please Wait." - click_inside "$main" 3018 1327
working=$(window_surface "Working, Please Wait.")
[ "$(size_of "$working")" = "$(size_of "$first_working")" ] || fail "\"Working\" came back at $working, was $first_working"
expect_not_resized "Working, Please Wait." "$working"
end_build
wait_until "\"Working, Please Wait.\" is gone after the build" has_no_surface "Working, Please Wait."

# The message box of VB Load (the command line it is about to start), with the main window's
# title; its close answers it as OK does, and what the field held is opened.
click_until shown "Visual Basic Quillbar" "$main" click_inside "$main" 1848 1327 # PicBtn2, "VB Load"
box=$(window_surface "Visual Basic Quillbar" "$main")
expect_close_only "Visual Basic Quillbar" "$box" "$main"
expect_not_resized "Visual Basic Quillbar" "$box" "$main"
click_until gone "Visual Basic Quillbar" "$main" click_button "$box" close
wait_until "the environment has logged the opening" has_log_lines 3
[ "$(log_line 3)" = '["C:\\WORK\\TYPED.MAK"]' ] || fail "opened with $(log_line 3)"

# The input box of Add: what was typed is added; its close adds nothing.
click_until shown "Enter Project Name" - click_inside "$main" 4188 1327 # PicBtn4, "Add"
box=$(window_surface "Enter Project Name")
xdotool key ctrl+a type 'C:\WORK\ADDED.MAK'
expect_close_only "Enter Project Name" "$box"
expect_not_resized "Enter Project Name" "$box"
xdotool key Return
wait_until "the input box is closed" has_no_surface "Enter Project Name"
wait_until "the project is added" profile_has 'MAK2=C:\WORK\ADDED.MAK'
click_until shown "Enter Project Name" - click_inside "$main" 4188 1327
box=$(window_surface "Enter Project Name")
xdotool key ctrl+a type 'C:\WORK\NOT.MAK'
click_until gone "Enter Project Name" - click_button "$box" close
sleep 0.5
profile_has "Count=2" || fail "the input box's close added a project: $(cat "$profile_dir/QBAR.INI")"

# The configuration dialog: its own close closes it (as on X11, it forgets what was typed); what
# was typed and ticked in it is kept through every other click and saved by OK.
click_until shown "Configuration" - click_inside "$main" 675 1327 # PicBtn1, "Configure"
dialog=$(window_surface "Configuration")
expect_not_resized "Configuration" "$dialog"
click_inside_own "$dialog" 2737 2437 # Text3, "Option 2 path"
xdotool key ctrl+a type '/forgotten/vb'
click_until gone "Configuration" - click_button "$dialog" close
quillbar_runs "the dialog's close"
profile_has "Option2=/forgotten/vb" && fail "the dialog's close saved what was typed"
main=$(window_surface "Visual Basic Quillbar")
click_until shown "Configuration" - click_inside "$main" 675 1327
dialog=$(window_surface "Configuration")
click_inside_own "$dialog" 2737 2437
xdotool key ctrl+a type '/typed/vb'
click_inside_own "$dialog" 2000 562 # Check3D2, "Minimize On Load"
expect_close_only "Configuration" "$dialog"
click_until gone "Configuration" - click_inside_own "$dialog" 5227 3847 # PicBtn2, "OK"
wait_until "OK has saved the typed path" profile_has "Option2=/typed/vb"
profile_has "Minimize=1" || fail "OK has not saved the ticked box: $(cat "$profile_dir/QBAR.INI")"

# The main window's close ends the program.
main=$(window_surface "Visual Basic Quillbar")
click_button "$main" close
expect_exit_status 0
echo "PASS: wayland"

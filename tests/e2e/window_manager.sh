# shellcheck shell=bash
# Steps of the tests that run the program under a real window manager on the Xvfb display:
# WINDOW_MANAGER names it (openbox, icewm, fluxbox or xfwm4; openbox when unset). Sourced after
# common.sh, not run. Needs: the window manager, xprop, xwininfo, xdotool, wmctrl.
WINDOW_MANAGER=${WINDOW_MANAGER:-openbox}

# Starts the window manager and waits until it manages the display; sets wm_pid. Its settings
# go to a home folder of the test's own.
start_window_manager() {
    local command
    case $WINDOW_MANAGER in
        openbox) command=(openbox --sm-disable) ;;
        icewm) command=(icewm) ;;
        fluxbox) command=(fluxbox) ;;
        # xfwm4 reads its settings through a session bus: it gets one of its own, for it alone,
        # which common.sh ends with the services it starts.
        xfwm4) command=(env DBUS_SESSION_BUS_ADDRESS="unix:path=$sandbox/bus" xfwm4 --compositor=off --sm-client-disable) ;;
        *) fail "unknown WINDOW_MANAGER $WINDOW_MANAGER" ;;
    esac
    # Each manager's program has the manager's name.
    if ! command -v "$WINDOW_MANAGER" >/dev/null; then
        # A manager that tools/install-deps leaves out (xfwm4) skips the test where it is missing.
        [ -n "${WINDOW_MANAGER_OPTIONAL:-}" ] && { echo "SKIP: $WINDOW_MANAGER is not installed"; exit 77; }
        fail "$WINDOW_MANAGER is not installed (tools/install-deps installs openbox, icewm and fluxbox)"
    fi
    if [ "$WINDOW_MANAGER" = xfwm4 ]; then
        bus_pid=$(dbus-daemon --session --address="unix:path=$sandbox/bus" --fork --print-pid)
    fi
    mkdir -p "$sandbox/home"
    HOME="$sandbox/home" "${command[@]}" >"$sandbox/window_manager.log" 2>&1 &
    wm_pid=$!
    wait_until "$WINDOW_MANAGER manages the display" window_manager_runs
    # xfwm4 announces itself before it has read its settings over the bus; a window mapped
    # meanwhile is taken over without the focus (seen about once in ten starts on a busy machine).
    if [ "$WINDOW_MANAGER" = xfwm4 ]; then sleep 1; fi
}

window_manager_runs() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Prints the screen's width and height in pixels.
screen_size() {
    xwininfo -root | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w, h }'
}

# Prints a window's outer frame as "left top width height": its client area on the screen and
# the frame the window manager drew around it (_NET_FRAME_EXTENTS: left, right, top, bottom).
outer_geometry() {
    local x y w h extents l r t b
    read -r x y w h < <(xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
        /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print x, y, w, h }')
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ,)
    [ -n "$extents" ] || fail "window $1 has no frame extents: is it managed?"
    read -r l r t b <<<"$extents"
    echo "$(( x - l )) $(( y - t )) $(( w + l + r )) $(( h + t + b ))"
}

# The pixel where a length starts when centred in another, as the program computes it in twips
# (15 to the pixel at 96 DPI): half the difference, truncated, then rounded to a whole pixel.
centred_start() {
    local twips=$(( 15 * ($1 - $2) / 2 ))
    echo $(( (2 * twips + 15) / 30 ))
}

# Whether the window's outer frame is centred on the screen; sets centring_report. Where Qt
# scales its pixels (QT_SCALE_FACTOR, a whole number) the program centres in its own larger
# pixels, and a frame of an odd number of screen pixels is rounded: then a place within
# CENTRING_SLACK screen pixels of the middle counts.
is_centred_frame() {
    local left top width height screen_w screen_h want_left want_top scale=${QT_SCALE_FACTOR:-1} slack=${CENTRING_SLACK:-0}
    read -r left top width height < <(outer_geometry "$1")
    [ -n "${screen_dimensions:-}" ] || screen_dimensions=$(screen_size)
    read -r screen_w screen_h <<<"$screen_dimensions"
    want_left=$(( scale * $(centred_start $(( screen_w / scale )) $(( width / scale ))) ))
    want_top=$(( scale * $(centred_start $(( screen_h / scale )) $(( height / scale ))) ))
    centring_report="outer ${width}x$height at $left,$top, centred would be $want_left,$want_top"
    (( left >= want_left - slack && left <= want_left + slack && top >= want_top - slack && top <= want_top + slack ))
}

# Fails unless the window's outer frame is centred on the screen within a second: a window shown
# before the window manager said how large its frame is, is placed once more when it is framed.
expect_centred_frame() {
    local name=$1
    for _ in $(seq 20); do
        is_centred_frame "$2" && return 0
        sleep 0.05
    done
    fail "\"$name\" is not centred: $centring_report"
}

# The active window's id, in decimal as xdotool prints ids.
# Types keys as a user does, into the visible window of this title, activated first through the
# manager. The window is looked up by its title each time.
keys_to() {
    local window
    window=$(window_named "$1")
    shift
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    wait_until "the window has the focus" is_active "$window"
    xdotool key --delay 100 "$@"
}

active_window() { xdotool getactivewindow 2>/dev/null; }

is_active() { [ "$(active_window)" = "$1" ]; }

# Whether the first window stands above the second in the window manager's stacking order
# (_NET_CLIENT_LIST_STACKING, bottom first). Ids compare as numbers: xprop prints them in hex.
is_above() {
    local id i=0 above=-1 below=-1
    for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr -d ,); do
        (( id == $1 )) && above=$i
        (( id == $2 )) && below=$i
        i=$(( i + 1 ))
    done
    (( above >= 0 && below >= 0 && above > below ))
}

# Whether the window's state (_NET_WM_STATE) holds this atom, e.g. _NET_WM_STATE_ABOVE.
has_state() {
    xprop -id "$1" _NET_WM_STATE | grep -q "$2"
}

# The actions the window manager offers for the window (_NET_WM_ALLOWED_ACTIONS).
allowed_actions() {
    xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | sed -n 's/.* = //p'
}

# Whether the window manager has taken the window over (it then publishes the allowed actions).
is_managed() {
    [ -n "$(allowed_actions "$1")" ]
}

# Fails unless the window asks for a title bar with a close button only (the Motif hints: the
# functions field, flag 1, without minimize 8 or maximize 16, with close 32) and the manager
# offers closing but no maximizing. Openbox keeps its minimize button whatever a window asks for.
expect_close_button_only() {
    local name=$1 flags functions actions
    wait_until "the $name is managed" is_managed "$2"
    read -r flags functions < <(xprop -id "$2" _MOTIF_WM_HINTS | sed -n 's/.* = //p' | tr -d , | cut -d' ' -f1,2)
    (( flags & 1 )) && ! (( functions & (8 | 16) )) && (( functions & 32 )) ||
        fail "the $name asks for more than a close button: Motif flags $flags, functions $functions"
    actions=$(allowed_actions "$2")
    [[ $actions == *_NET_WM_ACTION_CLOSE* && $actions != *_NET_WM_ACTION_MAXIMIZE* ]] ||
        fail "$WINDOW_MANAGER offers the $name these actions: $actions"
}

# Whether the window manager answers the frame request and puts a new window's frame where the
# window asked at once (fluxbox never answers; icewm first puts the frame where the window's
# inside was asked for and then moves it by its border).
manager_places_by_its_answer() {
    [ "$WINDOW_MANAGER" = openbox ] || [ "$WINDOW_MANAGER" = xfwm4 ]
}

# Fails unless the window is centred from the moment its frame is there, for half a second: a
# window loaded once the manager's answer was known is placed right, without a second move.
expect_placed_at_once() {
    local name=$1 framed=0
    for _ in $(seq 50); do
        if xprop -id "$2" _NET_FRAME_EXTENTS 2>/dev/null | grep -q ' = '; then
            framed=1
            is_centred_frame "$2" || fail "\"$name\" was shown off the middle and moved: $centring_report"
        fi
        sleep 0.01
    done
    (( framed )) || fail "\"$name\" was never framed"
}

# Prints the id of the visible window with exactly this title as soon as it is shown (polled
# without pause, unlike window_named), waiting up to 20 s.
window_shown_now() {
    local id
    for _ in $(seq 1000); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
    done
    fail "no visible window named \"$1\""
}

# Records, from now on, every change of a top-level window's place on the screen (the window
# manager's frames are the children of the root window).
watch_frame_moves() {
    xev -root -event substructure >"$sandbox/root_events" 2>/dev/null &
    xev_pid=$!
    sleep 0.3 # xev has selected its events
}

# The places ("x,y") the frame around this client window has stood at since watch_frame_moves.
frame_places() {
    local frame
    frame=$(xwininfo -tree -id "$1" | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    # Some managers frame a window in two levels: the frame is the child of the root.
    while [ "$(xwininfo -tree -id "$frame" | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')" != \
            "$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')" ]; do
        frame=$(xwininfo -tree -id "$frame" | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    done
    # Made at 0,0 one pixel square, then given its place and size.
    awk -v frame="$frame" '/^ConfigureNotify/ { getline; if ($4 == frame"," && $7 != "1,") print $5 }' "$sandbox/root_events" |
        sed 's/^(\(.*\)),$/\1/' | sort -u
}

# Fails unless the window, loaded once the manager's answer was known, was placed right at once:
# its frame has stood at one place only (a wrong place is corrected by one move after the show).
expect_placed_at_once() {
    sleep 0.5
    kill "$xev_pid" 2>/dev/null || true
    local places
    places=$(frame_places "$2" | tr '\n' ' ')
    [ "$(wc -w <<<"$places")" -le 1 ] || fail "\"$1\" was moved after it was shown: its frame stood at $places"
}

# Whether the manager leaves a new window unfocused when it asks to be shown so
# (_NET_WM_USER_TIME 0); icewm and fluxbox focus every new window.
manager_shows_without_focus_on_request() {
    [ "$WINDOW_MANAGER" = openbox ] || [ "$WINDOW_MANAGER" = xfwm4 ]
}

# Whether the manager maximizes a window it may not resize (openbox and xfwm4 maximize only one they
# may resize).
manager_maximizes_without_resizing() {
    [ "$WINDOW_MANAGER" = icewm ] || [ "$WINDOW_MANAGER" = fluxbox ]
}

# Whether the manager offers to maximize the window.
offers_maximizing() {
    [[ $(allowed_actions "$1") == *_NET_WM_ACTION_MAXIMIZE_HORZ* ]]
}

# Asks the window manager to maximize the window (add) or to restore it (remove).
maximize_window() {
    wmctrl -i -r "$2" -b "$1",maximized_vert,maximized_horz
}

# The client area's size, "width height".
client_size() {
    xwininfo -id "$1" | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w, h }'
}

# Drags the bottom right corner of the window's frame by 40 pixels down and to the right.
drag_frame_corner() {
    local left top width height
    read -r left top width height < <(outer_geometry "$1")
    local x=$(( left + width - 1 )) y=$(( top + height - 1 ))
    xdotool mousemove "$x" "$y" mousedown 1 mousemove $(( x + 20 )) $(( y + 20 )) sleep 0.2 \
        mousemove $(( x + 40 )) $(( y + 40 )) sleep 0.2 mouseup 1
}

# Milliseconds since some fixed point.
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Clicks a control given in twips and prints how many milliseconds passed until a window of this
# title was shown (polled every few milliseconds, at most 20 s).
ms_until_shown_after_click() {
    local title=$1 start
    shift
    start=$(now_ms)
    click_centre "$@"
    for _ in $(seq 2000); do
        no_visible_window_named "$title" || { echo $(( $(now_ms) - start )); return 0; }
        sleep 0.01
    done
    fail "no window named \"$title\" was shown"
}

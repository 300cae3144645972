#!/usr/bin/env bash
# How a build ended, on the real program with Visual Basic under a stand-in Wine: each build gives
# one notification on a session bus of the test's own (normal when the executable was made,
# critical when not), one line on standard error when no service is there, and a makefile that is
# gone is said so by both buttons, with nothing started.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
: "${FAKE_VB:?path of the fake_vb stand-in}" "${FAKE_WINE:?path of the stand-in Wine launcher}"
: "${NOTIFICATION_SERVICE:?path of the stand-in notification service}" "${SESSION_BUS_CONF:?its bus configuration}"

export QUILLBAR_FAKE_VB_LOG="$sandbox/vb.log"
export QUILLBAR_FAKE_VB_MS=300
notify_log="$sandbox/notify.log"

# A prefix with Visual Basic, its VB.INI and a project whose executable the stand-in writes, under
# the name the makefile gives (the folder's case differs, as Windows allows).
mkdir -p "$WINEPREFIX/dosdevices" "$WINEPREFIX/drive_c/vb" "$WINEPREFIX/drive_c/windows" "$WINEPREFIX/drive_c/work"
ln -s ../drive_c "$WINEPREFIX/dosdevices/c:"
printf 'MZ' >"$WINEPREFIX/drive_c/vb/vb.exe"
printf '%s\r\n' "[Visual Basic]" 'vbpath=C:\VB' >"$WINEPREFIX/drive_c/windows/vb.ini"
makefile="$WINEPREFIX/drive_c/work/tool.mak"
write_makefile() { printf '%s\r\n' 'TOOL.FRM' "ExeName=\"$1\"" 'Path="C:\WORK"' >"$makefile"; }
write_makefile TOOL.EXE
export QUILLBAR_FAKE_VB_EXE="$WINEPREFIX/drive_c/work/TOOL.EXE"
bin="$sandbox/bin"
mkdir -p "$bin"
cp "$FAKE_WINE" "$bin/wine"
cp "$FAKE_VB" "$bin/wine64"
export PATH="$bin:$PATH"
seed_profile "Count=2" 'MAK1=C:\WORK\TOOL.MAK' 'MAK2=C:\WORK\GONE.MAK'

bus_address=$(mktemp -u)
dbus-daemon --nofork --print-address=1 --config-file="$SESSION_BUS_CONF" >"$bus_address" 2>/dev/null &
bus_pid=$!
service_pid=
trap 'kill "${quillbar_pid:-}" "${service_pid:-}" "$bus_pid" 2>/dev/null || true; rm -rf "$sandbox" "$bus_address"' EXIT
wait_until "the session bus is up" test -s "$bus_address"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$bus_address")
export DBUS_SESSION_BUS_ADDRESS
service_out="$sandbox/service.out"
"$NOTIFICATION_SERVICE" "$notify_log" >"$service_out" &
service_pid=$!
wait_until "the notification service is on the bus" grep -qx ready "$service_out"

notifications() { if [ -f "$notify_log" ]; then wc -l <"$notify_log"; else echo 0; fi; }
has_notifications() { [ "$(notifications)" -ge "$1" ]; }

"$QUILLBAR" 2>"$sandbox/stderr" &
quillbar_pid=$!
main=$(window_named "Visual Basic Quillbar")

# Builds with what the field holds (MAK1 at the start) and waits until it has ended.
compile() {
    local starts
    starts=$(log_lines)
    click_centre "$main" 2490 870 1056 915 # PicBtn3, "Compile"
    wait_until "the build has started" has_log_lines $((starts + 1))
    wait_window_gone "Working, Please Wait."
}

compile
wait_until "the first build is told" has_notifications 1
grep -qF '"summary":"TOOL.MAK: C:\\WORK\\TOOL.EXE was made"' "$notify_log" ||
    fail "first notification: $(sed -n 1p "$notify_log")"
sed -n 1p "$notify_log" | grep -qF '"urgency":1' || fail "a made executable is not urgency 1: $(sed -n 1p "$notify_log")"
sed -n 1p "$notify_log" | grep -qF '"desktop-entry":"quillbar"' || fail "no desktop entry: $(sed -n 1p "$notify_log")"

# The makefile now names an executable the build does not write.
write_makefile OTHER.EXE
compile
wait_until "the second build is told" has_notifications 2
sed -n 2p "$notify_log" | grep -qF '"summary":"TOOL.MAK: C:\\WORK\\OTHER.EXE was not made"' ||
    fail "second notification: $(sed -n 2p "$notify_log")"
sed -n 2p "$notify_log" | grep -qF '"urgency":2' || fail "a missing executable is not critical: $(sed -n 2p "$notify_log")"

# No service: the line goes to standard error, and the buttons come back as always.
kill "$service_pid"
wait "$service_pid" || true
service_pid=
compile
wait_until "the line is on standard error" grep -qxF 'TOOL.MAK: C:\WORK\OTHER.EXE was not made' "$sandbox/stderr"
[ "$(notifications)" -eq 2 ] || fail "expected 2 notifications, got: $(cat "$notify_log")"

# A makefile that is gone: both buttons say so and start nothing.
starts=$(log_lines)
click_centre "$main" 240 360 5295 300 # the field of Filelist
xdotool key --delay 20 ctrl+a
xdotool type --delay 20 'C:\WORK\GONE.MAK'
for button in "1320 870 1056 915" "2490 870 1056 915"; do # PicBtn2 "VB Load", PicBtn3 "Compile"
    # shellcheck disable=SC2086
    click_centre "$main" $button
    error=$(window_named "Error")
    "$X11_CLOSE" "$error"
    wait_window_gone "Error"
    no_visible_window_named "Working, Please Wait." || fail "Working is up for a makefile that is gone"
done
sleep 0.5
[ "$(log_lines)" -eq "$starts" ] || fail "something started: $(cat "$QUILLBAR_FAKE_VB_LOG")"
! grep -q 'cannot start' "$sandbox/stderr" || fail "a start was tried: $(cat "$sandbox/stderr")"

"$X11_CLOSE" "$main"
expect_exit_status 0
[ "$(grep -c 'was made\|was not made' "$sandbox/stderr")" -eq 1 ] ||
    fail "standard error holds other outcome lines: $(cat "$sandbox/stderr")"
echo "PASS: outcome"

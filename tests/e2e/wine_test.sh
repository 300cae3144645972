#!/usr/bin/env bash
# Visual Basic in the Wine prefix, "Default" ticked and nothing else set up: Compile runs
# C:\VB\VB.EXE through wine, "Working, Please Wait." stays up while a second Visual Basic opened
# by hand under Wine still runs, and the project is opened again after that one has ended too.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
: "${FAKE_VB:?path of the fake_vb stand-in}" "${FAKE_WINE:?path of the stand-in Wine launcher}"

project='C:\PROJECTS\INVOICE\INVOICE.MAK'
json_project='C:\\PROJECTS\\INVOICE\\INVOICE.MAK'
export QUILLBAR_FAKE_VB_LOG="$sandbox/vb.log"
export QUILLBAR_FAKE_VB_MS=1500

# A prefix as Wine makes it, with Visual Basic's own VB.INI in the Windows directory.
mkdir -p "$WINEPREFIX/dosdevices" "$WINEPREFIX/drive_c/vb" "$WINEPREFIX/drive_c/windows"
ln -s ../drive_c "$WINEPREFIX/dosdevices/c:"
printf 'MZ' >"$WINEPREFIX/drive_c/vb/vb.exe"
printf '%s\r\n' "[Visual Basic]" 'vbpath=C:\VB' >"$WINEPREFIX/drive_c/windows/vb.ini"
# The project, found as Windows finds it: whatever the case of its names.
mkdir -p "$WINEPREFIX/drive_c/projects/invoice"
printf '%s\r\n' 'INVOICE.FRM' 'ExeName="INVOICE.EXE"' >"$WINEPREFIX/drive_c/projects/invoice/invoice.mak"
bin="$sandbox/bin"
mkdir -p "$bin"
cp "$FAKE_WINE" "$bin/wine"
cp "$FAKE_VB" "$bin/wine64"
export PATH="$bin:$PATH"

seed_profile "Reload=1" "Count=1" "MAK1=$project"

# Whether a process runs the stand-in loader under this Windows program name, as Wine shows it.
runs_as() {
    local pid
    for pid in $(pgrep -x wine64); do
        [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$bin/wine64" ] || continue
        [ "$(tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null | sed -n 1p)" = "$1" ] && return 0
    done
    return 1
}
build_running() { runs_as 'C:\VB\VB.EXE'; }
second_running() { runs_as 'c:\vb\vb.exe'; }

start_quillbar
main=$(window_named "Visual Basic Quillbar")
click_centre "$main" 2490 870 1056 915 # PicBtn3, "Compile"

working=$(window_named "Working, Please Wait.")
wait_until "the build has been logged" has_log_lines 1
[ "$(log_line 1)" = "[\"C:\\\\VB\\\\VB.EXE\",\"/M\",\"$json_project\"]" ] ||
    fail "build started with $(log_line 1)"

# The second instance, opened by hand, runs on for a while after the build.
(QUILLBAR_FAKE_VB_LOG='' QUILLBAR_FAKE_VB_MS=4000 exec -a 'c:\vb\vb.exe' "$bin/wine64" /M 'C:\OTHER.MAK') &
second_pid=$!
wait_until "the second instance runs" second_running

wait_until "the build has ended" eval '! build_running'
second_running || fail "the second instance ended before the build did"
is_visible "$working" || fail "\"Working, Please Wait.\" was hidden while a second instance ran"

while true; do
    if is_hidden "$working"; then
        ! second_running || fail "\"Working, Please Wait.\" was hidden while the second instance ran"
        break
    fi
    second_running || break
    sleep 0.1
done
wait "$second_pid"
wait_window_gone "Working, Please Wait."

wait_until "the opening after the build has been logged" has_log_lines 2
[ "$(log_lines)" -eq 2 ] || fail "expected 2 starts, log:"$'\n'"$(cat "$QUILLBAR_FAKE_VB_LOG")"
[ "$(log_line 2)" = "[\"C:\\\\VB\\\\VB.EXE\",\"$json_project\"]" ] || fail "opened again with $(log_line 2)"

"$X11_CLOSE" "$main"
expect_exit_status 0
echo "PASS: wine"

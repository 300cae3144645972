#!/usr/bin/env bash
# quillbar --compile and --list from a shell with no display: the line printed and the exit status
# of each ending (made, not made, the makefile missing, nothing started, a wrong command line), a
# Visual Basic 3 under winevdm waited for, no reopen after the build, and SIGTERM or SIGINT during
# the wait, which leaves the build running.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
: "${FAKE_VB:?path of the fake_vb stand-in}"
unset DISPLAY WAYLAND_DISPLAY
# Qt reports every plugin it loads: a command of the shell must load none (no window system).
export QT_DEBUG_PLUGINS=1

export QUILLBAR_FAKE_VB_LOG="$sandbox/vb.log"
export QUILLBAR_FAKE_VB_MS=700
work="$sandbox/work"
mkdir -p "$work"
cp "$FAKE_VB" "$sandbox/fake_vb"
started=()
trap 'kill "${quillbar_pid:-}" "${started[@]}" 2>/dev/null || true; rm -rf "$sandbox"' EXIT

# Visual Basic as a script that hands over to fake_vb, as a wrapper does: with WRITE_EXE set, it
# first writes that file, as a build that succeeds writes its executable.
cat >"$sandbox/vb" <<EOF
#!/bin/sh
[ -n "\${WRITE_EXE:-}" ] && : >"\$WRITE_EXE"
exec "$sandbox/fake_vb" "\$@"
EOF
chmod +x "$sandbox/vb"
printf '%s\r\n' 'Form1.frm' 'ExeName="TOOL.EXE"' >"$work/TOOL.MAK"

# The processes that run a program file, zombies left out.
running() {
    local pid
    for pid in $(ls /proc | grep -x '[0-9]*'); do
        [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$1" ] && echo "$pid"
    done
    return 0
}

# Runs the program with these arguments; sets status, out and err.
run() {
    status=0
    "$QUILLBAR" "$@" >"$sandbox/out" 2>"$sandbox/err" || status=$?
    out=$(cat "$sandbox/out")
    err=$(cat "$sandbox/err")
}

# Checks the last run: its status, standard output exactly, and a piece of standard error (empty
# for none at all). No Qt plugin may have been loaded.
expect() {
    local what=$1 want_status=$2 want_out=$3 want_err=$4
    [ "$status" -eq "$want_status" ] || fail "$what: status $status, expected $want_status; stderr: $err"
    [ "$out" = "$want_out" ] || fail "$what: printed \"$out\", expected \"$want_out\""
    if [ -z "$want_err" ]; then
        [ -z "$err" ] || fail "$what: standard error is not empty: $err"
    else
        grep -qF -- "$want_err" <<<"$err" || fail "$what: standard error does not say \"$want_err\": $err"
    fi
    ! grep -qi 'plugin' <<<"$err" || fail "$what: a Qt plugin was loaded: $err"
}

# The help says all of it, with no display either.
run --help
[ "$status" -eq 0 ] || fail "--help: status $status"
for words in "--compile <MAKEFILE>" "--list" "Exit status: 0 when the executable was made" "2 on a wrong command line" \
    "leaves the build running"; do
    grep -qF -- "$words" <<<"$out" || fail "--help does not say \"$words\":"$'\n'"$out"
done

# The list as the window shows it: VB.INI's four recent files first (an empty one as an empty
# line) when "Load VB.INI Files" is on, then the projects.
seed_profile "VBINI=0" "Count=2" 'MAK1=C:\A\ONE.MAK' "MAK2=$work/TOOL.MAK" 'MAK3=C:\NOT\SHOWN.MAK'
printf '%s\r\n' "[Visual Basic]" 'RecentFile1=C:\R\ONE.MAK' 'RecentFile2=C:\R\TWO.MAK' 'RecentFile4=C:\R\FOUR.MAK' \
    >"$profile_dir/VB.INI"
run --list
expect "--list" 0 $'C:\\A\\ONE.MAK\n'"$work/TOOL.MAK" ""
seed_profile "VBINI=1" "Count=2" 'MAK1=C:\A\ONE.MAK' "MAK2=$work/TOOL.MAK"
run --list
expect "--list with VB.INI's files" 0 $'C:\\R\\ONE.MAK\nC:\\R\\TWO.MAK\n\nC:\\R\\FOUR.MAK\nC:\\A\\ONE.MAK\n'"$work/TOOL.MAK" ""

# Reload=1: the window would open the project again after the build; the shell never does.
seed_profile "EXELevel=1" "Option1=$sandbox/vb" "Reload=1"
exe="$work/TOOL.EXE"

# Made: written during the build. The tool ends only after the build has, and starts nothing more.
rm -f "$QUILLBAR_FAKE_VB_LOG" "$exe"
cd "$work"
WRITE_EXE=$exe run --compile TOOL.MAK
cd - >/dev/null
[ -z "$(running "$sandbox/fake_vb")" ] || fail "--compile ended while the build ran"
expect "made" 0 "TOOL.MAK: $exe was made" ""
sleep 0.5
[ "$(log_lines)" -eq 1 ] || fail "expected the build alone, log:"$'\n'"$(cat "$QUILLBAR_FAKE_VB_LOG")"
[ "$(log_line 1)" = "[\"/M\",\"$work/TOOL.MAK\"]" ] || fail "built with $(log_line 1)"

# Not made: the executable is the one that was there before.
run --compile "$work/TOOL.MAK"
expect "not made" 1 "TOOL.MAK: $exe was not made" ""

# A makefile that names no executable: whether one was made cannot be told, which is no success.
printf '%s\r\n' 'Form1.frm' 'Title="Tool"' >"$work/NONAME.MAK"
run --compile "$work/NONAME.MAK"
[ "$status" -eq 1 ] || fail "no executable named: status $status, expected 1"
[[ $out == "NONAME.MAK: "* && $out != *"was made"* && $(wc -l <<<"$out") -eq 1 ]] ||
    fail "no executable named: printed \"$out\""

# A makefile that is not there: nothing starts.
rm -f "$QUILLBAR_FAKE_VB_LOG"
run --compile "$work/GONE.MAK"
expect "makefile missing" 1 "" "$work/GONE.MAK"
[ "$(log_lines)" -eq 0 ] || fail "a build started for a missing makefile"

run --compile ""
expect "no makefile" 1 "" "There is no project to build."
[ "$(log_lines)" -eq 0 ] || fail "a build started without a makefile"

# A name with a blank, from the current folder, reaches Visual Basic as one argument.
mkdir -p "$work/my projects"
cp "$work/TOOL.MAK" "$work/my projects/TOOL.MAK"
cd "$work"
run --compile "my projects/TOOL.MAK"
cd - >/dev/null
expect "a name with a blank" 1 "TOOL.MAK: $work/my projects/TOOL.EXE was not made" ""
[ "$(log_line 1)" = "[\"/M\",\"$work/my projects/TOOL.MAK\"]" ] || fail "built with $(log_line 1)"

# Nothing could start: the reason on standard error.
seed_profile "EXELevel=1" "Option1=$sandbox/no-such-vb"
run --compile "$work/TOOL.MAK"
expect "nothing started" 1 "" "cannot start \"$sandbox/no-such-vb\""

# A wrong command line, whatever else it holds.
for arguments in "--compile" "--compile $work/TOOL.MAK extra" "--list extra" "--list --compile $work/TOOL.MAK" \
    "--compile $work/TOOL.MAK --compile $work/TOOL.MAK" "--list --no-such-option"; do
    # shellcheck disable=SC2086 # split on purpose
    run $arguments
    expect "quillbar $arguments" 2 "" "Try \"quillbar --help\""
done

# Visual Basic 3 under Wine: the process started ends at once, leaving the 16-bit program running
# in a winevdm process of its own, which the usage count finds and the wait must outlast.
mkdir -p "$WINEPREFIX/dosdevices" "$WINEPREFIX/drive_c/vb" "$WINEPREFIX/drive_c/windows" "$WINEPREFIX/drive_c/WORK"
ln -s ../drive_c "$WINEPREFIX/dosdevices/c:"
printf 'MZ' >"$WINEPREFIX/drive_c/vb/vb.exe"
printf '%s\r\n' "[Visual Basic]" 'vbpath=C:\VB' >"$WINEPREFIX/drive_c/windows/vb.ini"
rm -f "$profile_dir/VB.INI"
printf '%s\r\n' 'Form1.frm' 'ExeName="TOOL.EXE"' >"$WINEPREFIX/drive_c/WORK/TOOL.MAK"
bin="$sandbox/bin"
mkdir -p "$bin"
cp "$FAKE_VB" "$bin/wine64"
cat >"$bin/wine" <<EOF
#!/bin/bash
printf '%s\n' "\$*" >>"$sandbox/wine.log"
: >"$WINEPREFIX/drive_c/WORK/TOOL.EXE"
QUILLBAR_FAKE_VB_OPEN_MS=1500 setsid bash -c 'exec -a "C:\\windows\\syswow64\\winevdm.exe" "$bin/wine64" --app-name "\$0" "\$@"' "\$@" &
# Gone only once the 16-bit program runs, as Wine's start.exe waits for it.
until [ "\$(readlink /proc/\$!/exe)" = "$bin/wine64" ]; do sleep 0.01; done
EOF
chmod +x "$bin/wine"
seed_profile "EXELevel=0" "Reload=1"
rm -f "$QUILLBAR_FAKE_VB_LOG"
PATH="$bin:$PATH" run --compile "$WINEPREFIX/drive_c/WORK/TOOL.MAK"
[ -z "$(running "$bin/wine64")" ] || fail "--compile ended while Visual Basic ran under winevdm"
expect "16-bit under Wine" 0 "TOOL.MAK: $WINEPREFIX/drive_c/WORK/TOOL.EXE was made" ""
[ "$(cat "$sandbox/wine.log")" = 'C:\VB\VB.EXE /M C:\WORK\TOOL.MAK' ] || fail "Wine got $(cat "$sandbox/wine.log")"
[ "$(log_line 1)" = '["--app-name","C:\\VB\\VB.EXE","/M","C:\\WORK\\TOOL.MAK"]' ] ||
    fail "no winevdm stand-in ran, log:"$'\n'"$(cat "$QUILLBAR_FAKE_VB_LOG")"

# SIGTERM or SIGINT during the wait: the tool says the build was left running and ends as the
# signal ends a program; the build runs on.
seed_profile "EXELevel=1" "Option1=$sandbox/vb"
for signal in TERM INT; do
    rm -f "$QUILLBAR_FAKE_VB_LOG"
    QUILLBAR_FAKE_VB_MS=60000 "$QUILLBAR" --compile "$work/TOOL.MAK" >"$sandbox/out" 2>"$sandbox/err" &
    quillbar_pid=$!
    wait_until "the build has been logged" has_log_lines 1
    build=$(running "$sandbox/fake_vb")
    [ -n "$build" ] || fail "SIG$signal: no build runs"
    started+=("$build")
    kill -s "$signal" "$quillbar_pid"
    status=0
    wait "$quillbar_pid" || status=$?
    quillbar_pid=
    want=$(( 128 + $(kill -l "$signal") ))
    [ "$status" -eq "$want" ] || fail "SIG$signal: status $status, expected $want"
    grep -qF "the build of $work/TOOL.MAK was left running" "$sandbox/err" ||
        fail "SIG$signal: standard error does not say the build was left running: $(cat "$sandbox/err")"
    [ "$(running "$sandbox/fake_vb")" = "$build" ] || fail "SIG$signal: the build did not run on"
    [ ! -s "$sandbox/out" ] || fail "SIG$signal: printed $(cat "$sandbox/out")"
    kill "$build"
done
echo "PASS: shell"

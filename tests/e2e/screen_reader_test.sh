#!/usr/bin/env bash
# The program under the screen reader Orca, headless: speech-dispatcher speaks into libao's null
# driver, and Orca's debug log, written through a terminal so that nothing waits in a buffer,
# holds every utterance ("SPEECH OUTPUT"). Walked with the keyboard under openbox, Orca says the
# list's label, that Configuration is a dialog, "Working" when it appears and the end of the build.
# Runs itself again inside a session bus of its own, where the accessibility bus is started.
if [ -z "${QUILLBAR_TEST_SESSION:-}" ]; then
    QUILLBAR_TEST_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
fi
session_bus=$DBUS_SESSION_BUS_ADDRESS
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
# The session bus of the test's own, where the accessibility bus is found (common.sh names none).
export DBUS_SESSION_BUS_ADDRESS=$session_bus
# shellcheck source=window_manager.sh
source "$(dirname "$0")/window_manager.sh"
: "${FAKE_VB:?path of the fake_vb stand-in}"
command -v orca >/dev/null || fail "orca is not installed (tools/install-deps installs it)"

export HOME="$sandbox/home" XDG_RUNTIME_DIR="$sandbox/run"
mkdir -p "$HOME" -m 700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/speech-dispatcher"
echo "default_driver=null" >"$HOME/.libao"
printf '%s\n' 'AudioOutputMethod "libao"' 'AddModule "dummy" "sd_dummy" ""' 'DefaultModule dummy' \
    >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
export QUILLBAR_FAKE_VB_LOG="$sandbox/vb.log" QUILLBAR_FAKE_VB_MS=1500
seed_profile "EXELevel=1" "Option1=$FAKE_VB" "Count=1" 'MAK1=C:\WORK\TOOL.MAK'

log="$sandbox/orca.log"
spoken() { grep -a 'SPEECH OUTPUT' "$log" 2>/dev/null | tr -d '\r'; }
said() { spoken | grep -qiF -- "$1"; }
wait_said() { wait_until "Orca has said \"$1\"" said "$1"; }
orca_ready() { said "Screen reader on"; }

# On a failure, what Orca said and logged last.
fail() {
    echo "FAIL: $*" >&2
    echo "--- the end of Orca's log:" >&2
    tail -c 4000 "$log" 2>/dev/null | tr -d '\r' >&2
    exit 1
}

start_window_manager
# Orca turns the toolkits' accessibility on as a screen reader does; its output goes through a
# terminal (script -f) so that it reaches the file line by line.
# The shell that script starts writes its own id and becomes Orca.
script -q -f -c "echo \$\$ >'$sandbox/orca.pid'; exec orca --user-prefs='$sandbox/orca' --debug-file=/dev/stdout" \
    "$log" >/dev/null 2>&1 &
script_pid=$!
# Orca refuses to start beside another Orca of the same user, also the one of the run before
# while it is still ending: each run waits for its own to have ended.
stop_orca() {
    local pid
    pid=$(cat "$sandbox/orca.pid" 2>/dev/null) || return 0
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do ended "$pid" && break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    # script reaps Orca and ends: then no trace of this Orca is left for the next one to see.
    wait "$script_pid" 2>/dev/null || true
}
ended() {
    local state
    state=$(ps -o stat= -p "$1") || return 0
    [[ $state == Z* ]]
}
trap 'stop_orca; end_what_was_started' EXIT
for _ in $(seq 200); do
    orca_ready && break
    # A user's own screen reader is never replaced by a test.
    if grep -aq 'Another screen reader process is already running' "$log" 2>/dev/null; then
        echo "SKIP: another Orca of this user runs"
        exit 77
    fi
    sleep 0.1
done
wait_until "Orca has started" orca_ready
# Orca speaks through speech-dispatcher, which it starts: its socket shows that it runs.
wait_until "Orca has started speech-dispatcher" test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock"
sleep 2 # Orca registers its listeners after its first words

start_quillbar
main=$(window_named "Visual Basic Quillbar")
wait_said "Project Makefile"

# Tab to Configure, Space: the dialog is announced as a dialog; Escape cancels it.
keys_to "Visual Basic Quillbar" Tab
wait_said "Configure push button"
keys_to "Visual Basic Quillbar" space
dialog=$(window_named "Configuration")
wait_said "Configuration dialog"
keys_to "Configuration" Escape
wait_until "the main window is shown again" is_visible "$main"

# Compile from the keyboard: Working is spoken when it appears, and the build's end.
keys_to "Visual Basic Quillbar" Tab Tab
wait_said "Compile push button"
keys_to "Visual Basic Quillbar" Return
wait_said "Working, Please Wait"
wait_said "The build has ended"

"$X11_CLOSE" "$main"
expect_exit_status 0
[ -n "${SHOW_SPEECH:-}" ] && spoken
echo "PASS: screen reader"

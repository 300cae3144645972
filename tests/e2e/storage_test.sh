#!/usr/bin/env bash
# Saving when the settings cannot be stored: the folder is a file, it is read-only, or its disk is
# full. Configure and OK save every setting; the program must go on, say on stderr why nothing was
# saved, leave QBAR.INI exactly as it was, and end normally.
# The case comes from STORAGE_CASE: no-folder, read-only or disk-full.
# The last two mount a small tmpfs in a private mount namespace (unprivileged through a user
# namespace, or as root); where neither can be made the test is skipped (exit 77).
set -euo pipefail
case_name=${STORAGE_CASE:?no-folder, read-only or disk-full}
if [[ $case_name != no-folder && -z ${QUILLBAR_IN_MOUNT_NS:-} ]]; then
    export QUILLBAR_IN_MOUNT_NS=1
    if unshare --user --map-root-user --mount true 2>/dev/null; then
        exec unshare --user --map-root-user --mount bash "$0"
    elif [ "$(id -u)" -eq 0 ] && unshare --mount true 2>/dev/null; then
        exec unshare --mount bash "$0"
    fi
    echo "SKIP: no private mount namespace can be made here"
    exit 77
fi

# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
trap 'kill "${quillbar_pid:-}" 2>/dev/null || true; umount -l "$profile_dir" 2>/dev/null || true; rm -rf "$sandbox"' EXIT

# A project list big enough (over 4 KiB) that a new copy needs more than one free block.
seed_big_profile() {
    local lines=("EXELevel=1" "Option1=/opt/vb/bin/vb" "Count=100")
    for i in $(seq 100); do lines+=("MAK$i=/home/someone/projects/project-number-$i/PROJECT$i.MAK"); done
    seed_profile "${lines[@]}"
}

case $case_name in
no-folder)
    rmdir "$profile_dir"
    printf 'not a folder\n' >"$profile_dir"
    stored="$profile_dir"
    ;;
read-only)
    mount -t tmpfs -o size=1m tmpfs "$profile_dir"
    seed_big_profile
    mount -o remount,ro "$profile_dir"
    stored="$profile_dir/QBAR.INI"
    ;;
disk-full)
    mount -t tmpfs -o size=256k tmpfs "$profile_dir"
    seed_big_profile
    # Fill the disk, then free one block: the lock file fits, a new copy of QBAR.INI does not.
    head -c 4096 /dev/zero >"$profile_dir/one-block"
    dd if=/dev/zero of="$profile_dir/filler" bs=4k 2>/dev/null || true
    rm "$profile_dir/one-block"
    stored="$profile_dir/QBAR.INI"
    ;;
*) fail "unknown case $case_name" ;;
esac
before=$(mktemp)
cp "$stored" "$before"
listing_before=$(ls -A "$(dirname "$stored")")

"$QUILLBAR" 2>"$sandbox/stderr" &
quillbar_pid=$!
main=$(window_named "Visual Basic Quillbar")
click_centre "$main" 150 870 1050 915 # PicBtn1, "Configure"
dialog=$(window_named "Configuration")
click_twips "$dialog" $(( 1860 + 120 )) $(( 420 + 285 / 2 )) # Check3D2, "Minimize On Load"
click_centre "$dialog" 4380 3480 1695 735                      # PicBtn2, " OK"
wait_until "the main window is shown again" is_visible "$main"

"$X11_CLOSE" "$main"
expect_exit_status 0
cmp -s "$before" "$stored" || fail "$stored changed: $(cat "$stored")"
[ "$(ls -A "$(dirname "$stored")")" = "$listing_before" ] || fail "files left behind: $(ls -A "$(dirname "$stored")")"
grep -q "Settings not saved" "$sandbox/stderr" || fail "no word on stderr of the failed save: $(cat "$sandbox/stderr")"
rm -f "$before"
echo "PASS: storage $case_name ($(grep -m1 "Settings not saved" "$sandbox/stderr"))"
